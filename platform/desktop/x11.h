// The few things that only X11 offers, reached from an SDL window: the
// desktop's pointer size, a window icon of several sizes, a guard against a
// harmless late X error, and X errors caught and survived. On any other video driver the functions
// that take a window do nothing and say so.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop::x11 {

// Drops the X error that SDL's own wake-up event can cause when the window
// closes. Set before SDL starts.
void guardAgainstLostWakeups();

// Xcursor's default pointer size on the window's display, the size of the
// desktop's own arrow: from XCURSOR_SIZE, the Xcursor.size resource or the
// display. Empty where the window is not on X11.
std::optional<int> pointerSize(SDL_Window* window);

// The most values that one window property of format 32 may hold: what the
// window's X server takes in one request. Empty where the window is not on
// X11.
std::optional<std::size_t> maxPropertyValues(SDL_Window* window);

// Sets the window's _NET_WM_ICON to `icons` (as desktop::netWmIcon makes it),
// so that each part of the desktop can take the image size it shows best.
// False where the window is not on X11 or `icons` is empty.
bool setWindowIcons(SDL_Window* window, const std::vector<unsigned long>& icons);

// Makes `requests`, calls that reach the window's X server, and waits for its
// answers. Gives the first X error that they caused, in the server's words,
// else an empty text: Xlib's own handler would end the program on it.
std::string withErrorsCaught(SDL_Window* window, const std::function<void()>& requests);

}  // namespace desktop::x11

#include "x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <algorithm>

namespace desktop::x11 {

namespace {

XErrorHandler xlibErrorHandler = nullptr;

// The errors of the requests that withErrorsCaught() makes, from the first
// request's serial number on. Set and read on the event loop's thread only,
// which makes the requests and so handles their errors.
struct CaughtErrors {
  Display* display = nullptr;
  unsigned long firstSerial = 0;
  int code = Success;  // the first error's
};
CaughtErrors* catching = nullptr;

// SDL wakes its own event wait by sending an event to its window over a
// second connection. When the window closes, the server may destroy the
// window before it takes that event; the error comes back only when SDL
// closes that connection at its end, and Xlib's default handler would then
// end the program with status 1. Such an error is harmless and dropped, and
// one that withErrorsCaught() waits for is kept for it; every other goes on
// to Xlib's handler.
int handleError(Display* display, XErrorEvent* error) {
  if (catching && display == catching->display && error->serial >= catching->firstSerial) {
    if (catching->code == Success) {
      catching->code = error->error_code;
    }
    return 0;
  }
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
    return 0;
  }
  return xlibErrorHandler ? xlibErrorHandler(display, error) : 0;
}

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

std::optional<X11Window> x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace

// SDL chains to the handler it found and puts it back at its end, when the
// late error arrives.
void guardAgainstLostWakeups() { xlibErrorHandler = XSetErrorHandler(handleError); }

std::optional<int> pointerSize(SDL_Window* window) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11) {
    return std::nullopt;
  }
  return XcursorGetDefaultSize(x11->display);
}

std::optional<std::size_t> maxPropertyValues(SDL_Window* window) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11) {
    return std::nullopt;
  }
  // In 4-byte units; the request's own fields take 7 of them with the
  // extended length, and format 32 takes a unit a value.
  long units = XExtendedMaxRequestSize(x11->display);
  if (units == 0) {
    units = XMaxRequestSize(x11->display);
  }
  constexpr long kChangePropertyFields = 7;
  return static_cast<std::size_t>(std::max(0L, units - kChangePropertyFields));
}

bool setWindowIcons(SDL_Window* window, const std::vector<unsigned long>& icons) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11 || icons.empty()) {
    return false;
  }
  // Format 32 property data is an array of longs, whatever their width.
  XChangeProperty(x11->display, x11->window, XInternAtom(x11->display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icons.data()),
                  static_cast<int>(icons.size()));
  XFlush(x11->display);
  return true;
}

std::string withErrorsCaught(SDL_Window* window, const std::function<void()>& requests) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11) {
    requests();
    return {};
  }
  CaughtErrors caught{x11->display, NextRequest(x11->display)};
  catching = &caught;
  requests();
  XSync(x11->display, False);
  catching = nullptr;
  if (caught.code == Success) {
    return {};
  }
  char text[256] = {};
  XGetErrorText(x11->display, caught.code, text, sizeof text);
  return text;
}

}  // namespace desktop::x11

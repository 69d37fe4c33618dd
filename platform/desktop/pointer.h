// The game's own mouse pointer over the controls that ask for it, and the
// system arrow everywhere else.
#pragma once

#include <SDL.h>

namespace desktop {

// The pointer size where the desktop names none: Xcursor's and SDL's own.
constexpr int kDefaultPointerSize = 24;

// The pointer size that XCURSOR_SIZE asks for, else the default.
int pointerSizeFromEnvironment(const char* xcursorSize);

// Which of the icon's images the pointer is drawn from, and its size.
struct PointerImage {
  int iconSize = 0;
  int size = 0;
  bool operator==(const PointerImage&) const = default;
};

// The pointer at the system's pointer size, scaled down from the smallest of
// the icon's images that is at least that large; never larger than the
// largest image.
PointerImage pointerImageFor(int systemSize);

class Pointer {
 public:
  // `image`: the icon's image that pointerImageFor() names, as 32-bit ARGB
  // pixels, or null for none (the arrow serves); `size`: the size it names.
  Pointer(SDL_Surface* image, int size);
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;
  ~Pointer();

  // Shows the game's pointer or the arrow; does nothing when that one shows already.
  void showCustom(bool custom);

 private:
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* custom_ = nullptr;  // null: no icon, the arrow serves
  SDL_Cursor* shown_ = nullptr;
};

}  // namespace desktop

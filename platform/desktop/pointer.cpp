#include "pointer.h"

#include <algorithm>
#include <cstdlib>

#include "icon.h"

namespace desktop {

int pointerSizeFromEnvironment(const char* xcursorSize) {
  const int size = xcursorSize ? std::atoi(xcursorSize) : 0;
  return size > 0 ? size : kDefaultPointerSize;
}

// Scaled, the pointer has exactly the desktop's size, which often lies
// between the icon's sizes (21 at 96 dpi, 40, 64 or 96 on a dense screen);
// the nearest image would be a 48-pixel pointer at 96. Down, not up: a
// smaller copy of a larger image stays sharp.
PointerImage pointerImageFor(int systemSize) {
  const int wanted = std::max(1, systemSize);
  const auto larger = std::find_if(kIconSizes.begin(), kIconSizes.end(), [wanted](int size) { return size >= wanted; });
  const int iconSize = larger != kIconSizes.end() ? *larger : kIconSizes.back();
  return {iconSize, std::min(wanted, iconSize)};
}

Pointer::Pointer(SDL_Surface* image, int size) {
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (!image) {
    return;
  }
  SurfacePtr scaled;
  if (image->w != size || image->h != size) {
    scaled = scaledDown(*image, {size, size});
    image = scaled.get();
  }
  if (image) {
    custom_ = SDL_CreateColorCursor(image, image->w / 2, image->h / 2);
  }
}

Pointer::~Pointer() {
  if (custom_) {
    SDL_FreeCursor(custom_);
  }
  if (arrow_) {
    SDL_FreeCursor(arrow_);
  }
}

void Pointer::showCustom(bool custom) {
  SDL_Cursor* wanted = custom && custom_ ? custom_ : arrow_;
  if (wanted && wanted != shown_) {
    SDL_SetCursor(wanted);
    shown_ = wanted;
  }
}

}  // namespace desktop

/*
 * Picks the pointer icon nearest the system pointer size and makes an SDL colour cursor from it,
 * next to the system arrow. showCustom switches between the two and remembers which one shows, so
 * SDL_SetCursor runs only on a change.
 */
#include "pointer.h"

#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace desktop {

namespace {

constexpr std::array<int, 5> kIconSizes{16, 24, 32, 48, 64};
constexpr int kDefaultPointerSize = 32;

}  // namespace

std::string pointerIconFile(const std::string& iconFolder, const char* xcursorSize) {
  // atoi gives 0 for text that is not a number, so that case and a negative size both fall back to
  // 32.
  int wanted = xcursorSize ? std::atoi(xcursorSize) : 0;
  if (wanted <= 0) {
    wanted = kDefaultPointerSize;
  }
  std::string best;
  int bestDistance = 0;
  for (int size : kIconSizes) {
    const std::string file = iconFolder + "/tavrel-" + std::to_string(size) + ".png";
    const int distance = std::abs(size - wanted);
    // The first existing file always wins; after that only a strictly nearer one does, so a tie
    // keeps the smaller size: for 40, 32 beats 48.
    if ((best.empty() || distance < bestDistance) && std::filesystem::exists(file)) {
      best = file;
      bestDistance = distance;
    }
  }
  return best;
}

Pointer::Pointer(const std::string& iconFolder) {
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  const std::string file = pointerIconFile(iconFolder, std::getenv("XCURSOR_SIZE"));
  if (file.empty()) {
    return;
  }
  if (SDL_Surface* icon = IMG_Load(file.c_str())) {
    // The hotspot is the icon's centre: (16, 16) for a 32-pixel icon.
    custom_ = SDL_CreateColorCursor(icon, icon->w / 2, icon->h / 2);
    SDL_FreeSurface(icon);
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
  // If even the arrow could not be made, nothing is set.
  if (wanted && wanted != shown_) {
    SDL_SetCursor(wanted);
    shown_ = wanted;
  }
}

}  // namespace desktop

// The game's own mouse pointer over the controls that ask for it, and the
// system arrow everywhere else.
#pragma once

#include <SDL.h>

#include <string>

namespace desktop {

// The icon file of the given size nearest to the system pointer size
// (XCURSOR_SIZE, else 32) among those that exist; empty when none does.
std::string pointerIconFile(const std::string& iconFolder, const char* xcursorSize);

class Pointer {
 public:
  explicit Pointer(const std::string& iconFolder);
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

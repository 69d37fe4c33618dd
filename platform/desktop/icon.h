// The game's icon: one picture file per image size, for the window's icon
// and the game's mouse pointer.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

// The image sizes that the icon holds, smallest first: the build's list
// TAVREL_ICON_SIZES (CMakeLists.txt), which the assets and tests share.
inline constexpr std::array kIconSizes{TAVREL_ICON_SIZES};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The file of the icon's image of that size in `iconFolder`.
std::string iconFile(const std::string& iconFolder, int size);

// The image scaled down to `size` x `size` by averaging the pixels that each
// new pixel covers, weighted by their alpha, so that transparent pixels do
// not darken the edges. `image` is 32-bit ARGB and at least that large.
SurfacePtr scaledIcon(const SDL_Surface& image, int size);

// The images as the X11 window property _NET_WM_ICON holds them: for each,
// width, height, then its ARGB pixels row by row, one value per element.
std::vector<unsigned long> netWmIcon(const std::vector<const SDL_Surface*>& images);

}  // namespace desktop

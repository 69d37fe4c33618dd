// The game's icon: one picture file per image size, for the window's icon
// and the game's mouse pointer; and the scaling down of a picture.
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

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size of a `width` x `height` image brought within `bound`: its own
// where it fits, else the largest that fits with the same proportions, at
// least a pixel a side.
PixelSize sizeWithin(int width, int height, PixelSize bound);

// The image scaled down to `size` by averaging the pixels that each new pixel
// covers, weighted by their alpha, so that transparent pixels do not darken
// the edges. `image` is 32-bit ARGB and at least that large.
SurfacePtr scaledDown(const SDL_Surface& image, PixelSize size);

// The images as the X11 window property _NET_WM_ICON holds them: for each,
// width, height, then its ARGB pixels row by row, one value per element.
// The smallest come first, and only as many as fit in `maxValues` values: a
// larger property is more than the X server takes in one request.
std::vector<unsigned long> netWmIcon(std::vector<const SDL_Surface*> images, std::size_t maxValues);

}  // namespace desktop

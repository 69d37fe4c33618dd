/*
 * Scales pictures down by area coverage and packs images as _NET_WM_ICON values. For `scaledDown`,
 * `sizeWithin` picks the target size, and each target pixel maps to a fractional rectangle of the
 * source. `averageOver` weights each source pixel by how much of it lies inside that rectangle and
 * by its alpha. `netWmIcon` reads surfaces in the same 32-bit ARGB layout that `pixelAt` assumes.
 */
#include "icon.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// Rows are found through `pitch`, not `w`, because a surface row may be padded; each pixel is read
// as one 32-bit ARGB word.
Uint32 pixelAt(const SDL_Surface& image, int x, int y) {
  const auto* row = static_cast<const Uint8*>(image.pixels) + static_cast<std::ptrdiff_t>(y) * image.pitch;
  return reinterpret_cast<const Uint32*>(row)[x];
}

void setPixel(SDL_Surface& image, int x, int y, Uint32 pixel) {
  auto* row = static_cast<Uint8*>(image.pixels) + static_cast<std::ptrdiff_t>(y) * image.pitch;
  reinterpret_cast<Uint32*>(row)[x] = pixel;
}

// How much of the unit cell [cell, cell + 1) lies in [from, to).
double coverage(int cell, double from, double to) {
  // For example, cell 2 against [1.5, 2.25) gives min(3, 2.25) - max(2, 1.5) = 0.25; a cell wholly
  // outside gives 0.
  return std::max(0.0, std::min(cell + 1.0, to) - std::max(static_cast<double>(cell), from));
}

Uint32 channel(Uint32 pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The mean ARGB colour of the area [left, right) x [top, bottom) of the image.
Uint32 averageOver(const SDL_Surface& image, double left, double right, double top, double bottom) {
  double area = 0;
  double alpha = 0;
  double red = 0;
  double green = 0;
  double blue = 0;
  // The loops start at the cell holding the fractional edge. They also stop at the image's own
  // edge, so a rectangle reaching past it reads no memory beyond the pixels.
  for (int y = static_cast<int>(top); y < bottom && y < image.h; ++y) {
    for (int x = static_cast<int>(left); x < right && x < image.w; ++x) {
      const double weight = coverage(x, left, right) * coverage(y, top, bottom);
      const Uint32 pixel = pixelAt(image, x, y);
      const double opacity = weight * channel(pixel, 24);
      area += weight;
      alpha += opacity;
      red += opacity * channel(pixel, 16);
      green += opacity * channel(pixel, 8);
      blue += opacity * channel(pixel, 0);
    }
  }
  // A wholly transparent area gives transparent black, and this return also keeps the colour means
  // below from dividing by zero.
  if (alpha <= 0) {
    return 0;
  }
  const auto mean = [](double sum, double over) { return static_cast<Uint32>(std::lround(sum / over)); };
  // Alpha is averaged over the area, but colour over alpha. For one opaque red pixel beside one
  // transparent pixel, the result is alpha 128 and red 255: half see-through, not dark.
  return mean(alpha, area) << 24 | mean(red, alpha) << 16 | mean(green, alpha) << 8 | mean(blue, alpha);
}

}  // namespace

std::string iconFile(const std::string& iconFolder, int size) {
  return iconFolder + "/tavrel-" + std::to_string(size) + ".png";
}

PixelSize sizeWithin(int width, int height, PixelSize bound) {
  if (width <= bound.width && height <= bound.height) {
    return {width, height};
  }
  // The tighter axis sets the scale. For example, 64 x 32 within 16 x 16 gives min(0.25, 0.5) =
  // 0.25, so the result is 16 x 8.
  const double scale = std::min(static_cast<double>(bound.width) / width, static_cast<double>(bound.height) / height);
  const auto side = [scale](int length) { return std::max(1, static_cast<int>(length * scale)); };
  return {side(width), side(height)};
}

SurfacePtr scaledDown(const SDL_Surface& image, PixelSize size) {
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!scaled) {
    return nullptr;
  }
  // A source span per target pixel, e.g. 48 to 32 pixels is 1.5, so target pixel 1 averages source
  // [1.5, 3.0).
  const double stepX = static_cast<double>(image.w) / size.width;
  const double stepY = static_cast<double>(image.h) / size.height;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      setPixel(*scaled, x, y, averageOver(image, x * stepX, (x + 1) * stepX, y * stepY, (y + 1) * stepY));
    }
  }
  return scaled;
}

std::vector<unsigned long> netWmIcon(std::vector<const SDL_Surface*> images, std::size_t maxValues) {
  const auto values = [](const SDL_Surface* image) {
    return 2 + static_cast<std::size_t>(image->w) * static_cast<std::size_t>(image->h);
  };
  // Sorting by value count puts the smallest images first, and the stable sort keeps equal sizes
  // in their given order.
  std::stable_sort(images.begin(), images.end(),
                   [&values](const SDL_Surface* a, const SDL_Surface* b) { return values(a) < values(b); });
  std::size_t total = 0;
  std::size_t fitting = 0;
  // The loop stops at the first image that does not fit. Every later image is at least as large,
  // so none of those would fit either.
  while (fitting < images.size() && total + values(images[fitting]) <= maxValues) {
    total += values(images[fitting++]);
  }
  std::vector<unsigned long> data;
  data.reserve(total);
  for (std::size_t i = 0; i < fitting; ++i) {
    const SDL_Surface& image = *images[i];
    data.push_back(static_cast<unsigned long>(image.w));
    data.push_back(static_cast<unsigned long>(image.h));
    for (int y = 0; y < image.h; ++y) {
      // Each row is copied separately because `pitch` may exceed `w` times four; each Uint32 pixel
      // widens to one unsigned long.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image.pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * image.pitch);
      data.insert(data.end(), row, row + image.w);
    }
  }
  return data;
}

}  // namespace desktop

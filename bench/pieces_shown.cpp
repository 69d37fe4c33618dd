// Watches a box of the game's window on the X server, as fast as the server
// answers, until a piece shows in it (50 pixels of the piece picture's blue).
// Prints "watching" once the first look found none, then "shown MS" with the
// moment it showed on the steady clock (CLOCK_MONOTONIC, the clock that
// bench/timing prints the Start click's delivery on).
//   pieces_shown WINDOW-ID LEFT TOP SIZE   (pixels of the window)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kEnough = 50;

// The piece picture's blue, as the window tests tell it from the green, the
// grey hole and the monster: b > 0.3 and b - r > 0.2 of full scale.
bool pieceBlue(unsigned long pixel, const Visual* visual) {
  const auto channel = [pixel](unsigned long mask) {
    const int shift = std::countr_zero(mask);
    return static_cast<double>((pixel & mask) >> shift) / static_cast<double>(mask >> shift);
  };
  const double r = channel(visual->red_mask);
  const double b = channel(visual->blue_mask);
  return b > 0.3 && b - r > 0.2;
}

// Pixels of the piece's blue in the box; -1 where the window cannot be read.
int piecePixels(Display* display, Window window, const Visual* visual, int left, int top, int size) {
  XImage* image = XGetImage(display, window, left, top, size, size, AllPlanes, ZPixmap);
  if (!image) {
    return -1;
  }
  int found = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      found += pieceBlue(XGetPixel(image, x, y), visual) ? 1 : 0;
    }
  }
  XDestroyImage(image);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: pieces_shown WINDOW-ID LEFT TOP SIZE\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "pieces_shown: no display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int left = std::atoi(argv[2]);
  const int top = std::atoi(argv[3]);
  const int size = std::atoi(argv[4]);
  const Visual* visual = DefaultVisual(display, DefaultScreen(display));

  const int before = piecePixels(display, window, visual, left, top, size);
  if (before < 0 || before >= kEnough) {
    std::fprintf(stderr, "pieces_shown: %s\n", before < 0 ? "cannot read the window" : "a piece shows already");
    return 1;
  }
  std::printf("watching\n");
  std::fflush(stdout);
  const auto deadline = Steady::now() + std::chrono::seconds(30);
  while (Steady::now() < deadline) {
    const int found = piecePixels(display, window, visual, left, top, size);
    if (found >= kEnough) {
      const std::chrono::duration<double, std::milli> at = Steady::now().time_since_epoch();
      std::printf("shown %.3f\n", at.count());
      return 0;
    }
  }
  std::fprintf(stderr, "pieces_shown: no piece within 30 s\n");
  return 1;
}

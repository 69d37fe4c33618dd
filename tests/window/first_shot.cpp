// Takes the game's first frame the moment it shows: waits for a top-level
// window named "tavrel" to map, then grabs the window every millisecond until
// its bottom-left corner shows the background green (the first frame drawn),
// and writes that frame as a binary PPM. A screenshot with ImageMagick takes
// seconds on a busy machine; this takes milliseconds, for what the game shows
// only briefly after its start.
// Prints "watching" once it listens for the map, then "shot MS WINDOW ICON":
// the milliseconds from the map to the frame, the window's id, and how many
// values the window's icon (_NET_WM_ICON) held just before the frame was
// grabbed.
//   first_shot OUTPUT.ppm
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A window that goes away while we look at it is no reason to stop.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

bool namedTavrel(Display* display, Window window) {
  char* name = nullptr;
  const bool tavrel = XFetchName(display, window, &name) && name && std::strcmp(name, "tavrel") == 0;
  if (name) XFree(name);
  return tavrel;
}

// The game's window once it maps, or 0 at the deadline.
Window awaitMap(Display* display, Steady::time_point deadline) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (Steady::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && namedTavrel(display, event.xmap.window)) return event.xmap.window;
    }
    poll(&connection, 1, 100);
  }
  return 0;
}

// The channel of a pixel under a TrueColor mask, as 0 to 255.
unsigned char channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  while (!(mask & 1)) {
    mask >>= 1;
    pixel >>= 1;
  }
  return static_cast<unsigned char>((pixel & mask) * 255 / mask);
}

// The first frame paints the bottom-left corner in the background green.
bool firstFrameDrawn(XImage* image) {
  const unsigned long green = image->green_mask;
  const int bottom = image->height - 1;
  for (const auto& [x, y] : {std::pair{2, bottom - 2}, std::pair{90, bottom - 45}, std::pair{45, bottom - 20}}) {
    if (x >= image->width || y < 0 || XGetPixel(image, x, y) != green) return false;
  }
  return true;
}

bool writePpm(XImage* image, const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned char rgb[] = {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                   channel(pixel, image->blue_mask)};
      std::fwrite(rgb, 1, sizeof rgb, out);
    }
  }
  return std::fclose(out) == 0;
}

// How many values the window's _NET_WM_ICON holds: 0 for none.
unsigned long iconValues(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long bytesAfter = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(display, window, icon, 0, 0, False, AnyPropertyType, &type, &format, &items, &bytesAfter,
                         &data) != Success) {
    return 0;
  }
  if (data) XFree(data);
  return type == None ? 0 : bytesAfter / 4;
}

// Grabs the window until its first frame shows; null at the deadline. Sets
// `icon` to what the icon held before the grab.
XImage* firstFrame(Display* display, Window window, Steady::time_point deadline, unsigned long& icon) {
  while (Steady::now() < deadline) {
    XWindowAttributes attributes;
    icon = iconValues(display, window);
    if (XGetWindowAttributes(display, window, &attributes)) {
      XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
      if (image && firstFrameDrawn(image)) return image;
      if (image) XDestroyImage(image);
    }
    std::this_thread::sleep_for(1ms);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: first_shot OUTPUT.ppm\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_shot: no display\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::printf("watching\n");
  std::fflush(stdout);

  const Window window = awaitMap(display, Steady::now() + 90s);
  if (!window) {
    std::fprintf(stderr, "first_shot: no window named tavrel mapped within 90 s\n");
    return 1;
  }
  const auto mapped = Steady::now();
  unsigned long icon = 0;
  XImage* image = firstFrame(display, window, mapped + 60s, icon);
  if (!image) {
    std::fprintf(stderr, "first_shot: no first frame within 60 s of the map\n");
    return 1;
  }
  const std::chrono::duration<double, std::milli> took = Steady::now() - mapped;
  const bool written = writePpm(image, argv[1]);
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!written) {
    std::fprintf(stderr, "first_shot: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("shot %.0f 0x%lx %lu\n", took.count(), window, icon);
  return 0;
}

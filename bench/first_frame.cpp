// Times the game's start: notes the clock, starts the program given, and
// polls one pixel of the screen every millisecond until it turns the game's
// green. The window opens centred, so the pixel is taken near the bottom-left
// corner of a 714 x 694 window at the screen's centre, where the first frame
// shows only the background. Prints "MILLISECONDS PID" and leaves the game
// running.
//   first_frame PROGRAM [ARGUMENT...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>

#include <chrono>
#include <cstdio>
#include <thread>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int x = DisplayWidth(display, screen) / 2 - 350;
  const int y = DisplayHeight(display, screen) / 2 + 330;
  const Visual* visual = DefaultVisual(display, screen);
  const unsigned long green = visual->green_mask;

  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::perror("first_frame: cannot start the program");
    return 1;
  }
  const auto deadline = started + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
    if (image) XDestroyImage(image);
    if (pixel == green) {
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
      std::printf("%.1f %d\n", took.count(), static_cast<int>(pid));
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fprintf(stderr, "first_frame: no green within 30 s\n");
  std::printf("- %d\n", static_cast<int>(pid));
  return 1;
}

// Tells what the X server shows as the mouse pointer right now, and the
// pointer size that Xcursor gives on this display.
//   cursor_probe [IMAGE.pam]
// Prints "DEFAULT WIDTH HEIGHT XHOT YHOT BLUE": Xcursor's default size, the
// shown pointer's size and hot spot, and how many of its opaque pixels are
// clearly blue (the game icon's spheres; the arrow has none). With IMAGE.pam
// it also writes the pointer's image there, to be looked at.
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <initializer_list>

namespace {

unsigned channel(unsigned long pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The server hands out premultiplied ARGB; the PAM file holds plain RGBA.
void writePam(const char* path, const XFixesCursorImage& image) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) {
    return;
  }
  std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", image.width,
               image.height);
  for (int i = 0; i < image.width * image.height; ++i) {
    const unsigned long pixel = image.pixels[i];
    const unsigned alpha = channel(pixel, 24);
    for (int shift : {16, 8, 0}) {
      std::fputc(alpha ? static_cast<int>(channel(pixel, shift) * 255 / alpha) : 0, file);
    }
    std::fputc(static_cast<int>(alpha), file);
  }
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cursor_probe: no display\n");
    return 1;
  }
  int eventBase = 0;
  int errorBase = 0;
  XFixesCursorImage* image =
      XFixesQueryExtension(display, &eventBase, &errorBase) ? XFixesGetCursorImage(display) : nullptr;
  if (!image) {
    std::fprintf(stderr, "cursor_probe: the server tells no pointer image\n");
    XCloseDisplay(display);
    return 1;
  }
  int blue = 0;
  for (int i = 0; i < image->width * image->height; ++i) {
    const unsigned long pixel = image->pixels[i];
    blue += channel(pixel, 24) > 128 && channel(pixel, 0) > channel(pixel, 16) + 40 ? 1 : 0;
  }
  std::printf("%d %d %d %d %d %d\n", XcursorGetDefaultSize(display), image->width, image->height, image->xhot,
              image->yhot, blue);
  if (argc > 1) {
    writePam(argv[1], *image);
  }
  XFree(image);
  XCloseDisplay(display);
  return 0;
}

// The pictures in the program folder: the size the game lays them out for,
// a real alpha channel, a transparent background and a figure that fills
// the picture rather than a speck in its middle.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace {

struct Picture {
  const char* name;
  int width;
  int height;
  bool clearCorners = true;  // the small icons fill their square
};

// clang-format off
const Picture kPictures[] = {
    {"antagonist.png", 251, 197},    {"piece.png", 132, 147},
    {"sun.png", 325, 320},           {"three_women.png", 312, 457},
    {"two_children.png", 229, 183},  {"sun_hat_woman.png", 283, 431},
    {"dark_figure.png", 160, 145},   {"icons/tavrel-16.png", 16, 16, false},
    {"icons/tavrel-24.png", 24, 24}, {"icons/tavrel-32.png", 32, 32},
    {"icons/tavrel-48.png", 48, 48}, {"icons/tavrel-64.png", 64, 64},
    {"icons/tavrel-128.png", 128, 128}, {"icons/tavrel-256.png", 256, 256},
};
// clang-format on

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class PictureTest : public testing::TestWithParam<Picture> {};

TEST_P(PictureTest, SizedTransparentAndFilled) {
  const Picture& p = GetParam();
  const std::string path = std::string(TAVREL_PROGRAM_DIR) + "/assets/" + p.name;
  SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
  ASSERT_TRUE(loaded) << path << ": " << IMG_GetError();
  EXPECT_EQ(loaded->w, p.width);
  EXPECT_EQ(loaded->h, p.height);
  ASSERT_TRUE(SDL_ISPIXELFORMAT_ALPHA(loaded->format->format)) << "no alpha channel";

  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  ASSERT_TRUE(rgba);
  auto alpha = [&](int x, int y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    return row[x * 4 + 3];
  };

  // A 2x2 block in each corner stays clear, so the green shows round the figure.
  const int w = rgba->w, h = rgba->h;
  for (int dy = 0; dy < 2 && p.clearCorners; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(alpha(dx, dy), 0);
      EXPECT_EQ(alpha(w - 1 - dx, dy), 0);
      EXPECT_EQ(alpha(dx, h - 1 - dy), 0);
      EXPECT_EQ(alpha(w - 1 - dx, h - 1 - dy), 0);
    }

  long solid = 0;
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (alpha(x, y) >= 128) {
        ++solid;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_GE(solid, static_cast<long>(w) * h / 4) << "figure covers under a quarter";
  EXPECT_GE(right - left + 1, w * 8 / 10) << "figure is narrow for its picture";
  EXPECT_GE(bottom - top + 1, h * 8 / 10) << "figure is short for its picture";
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, PictureTest, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<Picture>& param) {
                           std::string n = param.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace

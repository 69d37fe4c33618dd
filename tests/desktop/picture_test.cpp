// Pictures as the desktop handles them: the icon's images scaled down for the
// pointer and packed for the X11 window icon, and a picture drawn in a framed
// box on a software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "icon.h"
#include "painter.h"
#include "picture_loader.h"
#include "unusable_files.h"

namespace {

namespace fs = std::filesystem;
using desktop::SurfacePtr;

constexpr Uint32 kRed = 0xFFFF0000;
constexpr Uint32 kClearGreen = 0x0000FF00;  // transparent, with a colour that must not show

// An ARGB image of `width` columns holding the pixels row by row.
SurfacePtr image(int width, const std::vector<Uint32>& pixels) {
  const int height = static_cast<int>(pixels.size()) / width;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
      reinterpret_cast<Uint32*>(row)[x] = pixels[static_cast<std::size_t>(y * width + x)];
    }
  }
  return surface;
}

Uint32 pixelAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
  return reinterpret_cast<const Uint32*>(row)[x];
}

std::vector<Uint32> pixelsOf(const SDL_Surface& surface) {
  std::vector<Uint32> pixels;
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) {
      pixels.push_back(pixelAt(surface, x, y));
    }
  }
  return pixels;
}

TEST(IconTest, ScalingDownAveragesWhatEachPixelCovers) {
  const SurfacePtr redLeftHalf = image(4, {kRed, kRed, kClearGreen, kClearGreen,  //
                                           kRed, kRed, kClearGreen, kClearGreen,  //
                                           kRed, kRed, kClearGreen, kClearGreen,  //
                                           kRed, kRed, kClearGreen, kClearGreen});
  const SurfacePtr grey = image(3, std::vector<Uint32>(9, 0xFF123456));
  const SurfacePtr stripes = image(3, {0xFF000000, 0xFFFFFFFF, 0xFF000000});  // one row, stretched in height
  const struct {
    const char* what;
    const SDL_Surface& from;
    int size;
    std::vector<Uint32> expected;
  } cases[] = {
      {"halves", *redLeftHalf, 2, {kRed, 0, kRed, 0}},
      // Half covered: half as opaque, and red, not tinted by the clear green.
      {"to one pixel", *redLeftHalf, 1, {0x80FF0000}},
      {"a plain colour stays exact at 3 to 2", *grey, 2, std::vector<Uint32>(4, 0xFF123456)},
      // Each new pixel covers one and a half old ones: a third of it is white.
      {"stripes at 3 to 2", *stripes, 2, std::vector<Uint32>(4, 0xFF555555)},
  };
  for (const auto& c : cases) {
    const SurfacePtr scaled = desktop::scaledDown(c.from, {c.size, c.size});
    ASSERT_TRUE(scaled) << c.what;
    EXPECT_EQ(pixelsOf(*scaled), c.expected) << c.what;
  }
}

TEST(IconTest, ASizeWithinItsBoundKeepsItsProportions) {
  const struct {
    int width;
    int height;
    desktop::PixelSize bound;
    desktop::PixelSize expected;
  } cases[] = {
      {300, 100, {60, 60}, {60, 20}},      {100, 300, {60, 60}, {20, 60}},      {2048, 2048, {256, 256}, {256, 256}},
      {40, 30, {60, 60}, {40, 30}},        {60, 60, {60, 60}, {60, 60}},        {2048, 1, {16, 16}, {16, 1}},
      {1000, 700, {714, 694}, {714, 499}}, {700, 1000, {714, 694}, {485, 694}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::sizeWithin(c.width, c.height, c.bound), c.expected) << c.width << " x " << c.height;
  }
}

// The smallest images first, and only as many as the X server takes in one
// request: a larger one is left out, not cut.
TEST(IconTest, X11IconHoldsTheImagesThatFitAsWidthHeightAndArgbRows) {
  const SurfacePtr wide = image(2, {0xFF112233, 0x80445566, 0x00000000, 0xFFABCDEF});
  const SurfacePtr small = image(1, {0x7F010203});
  const std::vector<unsigned long> smallValues{1, 1, 0x7F010203};
  const std::vector<unsigned long> both{1, 1, 0x7F010203, 2, 2, 0xFF112233, 0x80445566, 0x00000000, 0xFFABCDEF};
  const struct {
    std::size_t room;
    std::vector<unsigned long> expected;
  } cases[] = {{1000, both}, {9, both}, {8, smallValues}, {3, smallValues}, {2, {}}, {0, {}}};
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::netWmIcon({wide.get(), small.get()}, c.room), c.expected) << c.room;
  }
  EXPECT_TRUE(desktop::netWmIcon({}, 1000).empty());
}

// Polls until every picture asked for is in or given up.
testing::AssertionResult settles(desktop::PictureLoader& pictures) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!pictures.settled()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return testing::AssertionFailure() << "pictures still loading after 30 s";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return testing::AssertionSuccess();
}

// A picture in a framed box drawn on a software renderer; the test reads the
// pixels back from the surface drawn on.
class FramedPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrel-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target_);
    renderer_ = SDL_CreateSoftwareRenderer(target_.get());
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    if (renderer_) {
      SDL_DestroyRenderer(renderer_);
    }
    fs::remove_all(folder_);
  }

  // Draws the picture in a 67 x 67 box at 10, 10 with a sunken frame, on
  // green, once the picture is in.
  void drawFramed(const std::string& name, const SDL_Surface* picture) {
    const std::string file = folder_ + "/" + name + ".png";
    if (picture) {
      ASSERT_EQ(IMG_SavePNG(const_cast<SDL_Surface*>(picture), file.c_str()), 0);
    }
    desktop::FontBook fonts(folder_ + "/no-fonts.conf");
    desktop::PictureLoader pictures({{file}}, {});
    ASSERT_TRUE(settles(pictures));
    desktop::Painter painter(renderer_, fonts, pictures, folder_);
    form::Item slot;
    slot.kind = form::Kind::Picture;
    slot.box = {10, 10, 67, 67};
    slot.picture = picture ? name : "";
    slot.sunkenFrame = true;
    painter.draw({0x00FF00, {slot}});
  }

  // Pixels of the colour in the rectangle, which is given in pixels.
  int count(Uint32 color, int left, int top, int width, int height) const {
    int n = 0;
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) {
        n += pixelAt(*target_, x, y) == color ? 1 : 0;
      }
    }
    return n;
  }

  std::string folder_;
  SurfacePtr target_;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(FramedPictureTest, APictureFillsItsWholeFramedBox) {
  drawFramed("solid", image(1, {kRed}).get());
  EXPECT_EQ(count(kRed, 10, 10, 67, 67), 67 * 67);
  EXPECT_EQ(count(kRed, 0, 0, 100, 100), 67 * 67);
}

TEST_F(FramedPictureTest, TheFrameShowsWhereThePictureIsTransparent) {
  drawFramed("half", image(2, {kRed, kClearGreen}).get());
  EXPECT_EQ(count(kRed, 10, 10, 1, 67), 67);        // the left edge is the picture's
  EXPECT_EQ(count(0xFFFFFFFF, 76, 10, 1, 67), 67);  // the right edge is the frame's white
  drawFramed("empty", nullptr);
  EXPECT_EQ(count(0xFFFFFFFF, 76, 10, 1, 67), 67);
  EXPECT_EQ(count(0xFFA0A0A0, 10, 10, 1, 66), 66);  // the frame's shadow down the left edge
}

// The header of a PNG picture of 100000 x 100000 pixels, which would take
// 40 GB: the signature, then the header chunk's length, type, width, height,
// bit depth, colour type and methods.
constexpr char kHugePngHeader[] =
    "\x89PNG\r\n\x1a\n"
    "\0\0\0\x0d"
    "IHDR"
    "\0\x01\x86\xa0"
    "\0\x01\x86\xa0"
    "\x08\x06\0\0\0";

// Whatever lies where a picture should be, the loader goes on without a
// decoder seeing it, and names the file once on stderr: the kinds of file
// that are no picture at all, a picture of too many pixels for its small
// file, and a file that is not a PNG.
class UnusablePictureTest : public FramedPictureTest {};

TEST_F(UnusablePictureTest, NothingWaitsAndTheFileIsNamedOnce) {
  std::vector<test::UnusableKind> cases = test::unusableKinds;
  cases.push_back(
      {"huge picture", "too large a picture (100000 x 100000 pixels; at most 2048 x 2048)", [](const fs::path& path) {
         std::ofstream(path, std::ios::binary).write(kHugePngHeader, sizeof kHugePngHeader - 1);
       }});
  cases.push_back(
      {"a pixel too wide", "too large a picture (2049 x 1 pixels; at most 2048 x 2048)", [](const fs::path& path) {
         const SurfacePtr line = image(2049, std::vector<Uint32>(2049, kRed));
         ASSERT_EQ(IMG_SavePNG(line.get(), path.c_str()), 0);
       }});
  cases.push_back({"text", "cannot be decoded (not a PNG picture)",
                   [](const fs::path& path) { std::ofstream(path) << "not a picture at all\n"; }});
  for (const test::UnusableKind& c : cases) {
    const fs::path file = fs::path(folder_) / (std::string(c.name) + ".png");
    SCOPED_TRACE(c.name);
    c.make(file);
    testing::internal::CaptureStderr();
    {
      desktop::PictureLoader pictures({{file}}, {});
      EXPECT_TRUE(settles(pictures));
      const desktop::PictureLoader::Picture picture = pictures.find(file);
      EXPECT_EQ(picture.state, desktop::PictureLoader::State::Unusable);
      EXPECT_EQ(picture.surface, nullptr);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::occurrences(said, test::unusableLine(file, c.problem)), 1) << said;
  }
}

// A picture asked for later is loaded too, and each arrival is told.
TEST_F(UnusablePictureTest, APictureAskedForLaterArrivesAndIsTold) {
  const SurfacePtr red = image(2, {kRed, kRed, kRed, kRed});
  const std::string file = folder_ + "/red.png";
  ASSERT_EQ(IMG_SavePNG(red.get(), file.c_str()), 0);
  std::atomic<int> arrivals = 0;
  desktop::PictureLoader pictures({}, [&arrivals] { ++arrivals; });
  EXPECT_EQ(pictures.find(file).state, desktop::PictureLoader::State::Loading);
  ASSERT_TRUE(settles(pictures));
  const desktop::PictureLoader::Picture picture = pictures.find(file);
  ASSERT_EQ(picture.state, desktop::PictureLoader::State::Ready);
  ASSERT_NE(picture.surface, nullptr);
  EXPECT_EQ(pixelsOf(*picture.surface), std::vector<Uint32>(4, kRed));
  EXPECT_EQ(arrivals, 1);
}

// A picture larger than it is worth keeping arrives scaled down on the
// loading thread, in its proportions, so that drawing it first costs the
// window little; one at the most pixels a side is still taken.
TEST_F(UnusablePictureTest, ALargePictureArrivesScaledDownToItsBound) {
  const struct {
    const char* name;
    int width;
    int height;
    desktop::PixelSize bound;
    desktop::PixelSize expected;
  } cases[] = {
      {"wide", 300, 100, {60, 60}, {60, 20}},
      {"at the most pixels", desktop::PictureLoader::kMaxPictureSide, 3, {1024, 1024}, {1024, 1}},
      {"within its bound", 40, 30, {60, 60}, {40, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder_ + "/" + c.name + ".png";
    const SurfacePtr plain = image(c.width, std::vector<Uint32>(static_cast<std::size_t>(c.width * c.height), kRed));
    ASSERT_EQ(IMG_SavePNG(plain.get(), file.c_str()), 0);
    desktop::PictureLoader pictures({{file, c.bound}}, {});
    ASSERT_TRUE(settles(pictures));
    const desktop::PictureLoader::Picture picture = pictures.find(file);
    ASSERT_EQ(picture.state, desktop::PictureLoader::State::Ready);
    EXPECT_EQ((desktop::PixelSize{picture.surface->w, picture.surface->h}), c.expected);
    EXPECT_EQ(pixelsOf(*picture.surface),
              std::vector<Uint32>(static_cast<std::size_t>(c.expected.width * c.expected.height), kRed));
  }
}

}  // namespace

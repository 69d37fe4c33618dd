// X errors that the desktop catches rather than dies of, on the X server that
// on_display.sh started: a window icon larger than the server takes in one
// request is refused with the server's words, and the program goes on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x11.h"

namespace {

class XErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop::x11::guardAgainstLostWakeups();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("x errors", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_) {
      SDL_DestroyWindow(window_);
    }
    SDL_Quit();
  }

  SDL_Window* window_ = nullptr;
};

TEST_F(XErrorsTest, AnIconTooLargeForOneRequestIsRefusedAndSurvived) {
  const std::optional<std::size_t> room = desktop::x11::maxPropertyValues(window_);
  ASSERT_TRUE(room);
  // Width and height, then the pixels of an image one row too large.
  std::vector<unsigned long> tooLarge{2048, 2049};
  tooLarge.resize(*room + 2048, 0xFF0000FF);
  const std::string refused =
      desktop::x11::withErrorsCaught(window_, [&] { desktop::x11::setWindowIcons(window_, tooLarge); });
  EXPECT_NE(refused.find("BadLength"), std::string::npos) << "refused: \"" << refused << "\"";

  // The connection still serves: an icon that fits is taken.
  std::vector<unsigned long> fits{2048, 2047};
  fits.resize(*room, 0xFF0000FF);
  EXPECT_EQ(desktop::x11::withErrorsCaught(window_, [&] { desktop::x11::setWindowIcons(window_, fits); }), "");
  EXPECT_EQ(desktop::x11::withErrorsCaught(window_, [] {}), "");
}

}  // namespace

// The size of the game's pointer: the system's pointer size, drawn from the
// icon's images.
#include "pointer.h"

#include <gtest/gtest.h>

namespace {

TEST(PointerIconTest, IsTheSystemSizeScaledDownFromTheNextLargerImage) {
  // clang-format off
  const struct {
    int systemSize;
    desktop::PointerImage expected;
  } cases[] = {
      // The icon's own sizes.
      {16, {16, 16}}, {24, {24, 24}}, {32, {32, 32}}, {48, {48, 48}}, {256, {256, 256}},
      // Between them, scaled down from the next larger; 21 is Xcursor's size at 96 dpi.
      {17, {24, 17}}, {21, {24, 21}}, {40, {48, 40}}, {49, {256, 49}}, {64, {256, 64}}, {96, {256, 96}},
      // Never scaled up, never empty.
      {300, {256, 256}}, {1, {16, 1}}, {0, {16, 1}},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::pointerImageFor(c.systemSize), c.expected) << c.systemSize;
  }
}

TEST(PointerIconTest, OffX11TheSizeComesFromXcursorSizeElseTheDefault) {
  const struct {
    const char* xcursorSize;
    int expected;
  } cases[] = {{nullptr, 24}, {"", 24}, {"junk", 24}, {"0", 24}, {"-32", 24}, {"40", 40}, {"64", 64}};
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::pointerSizeFromEnvironment(c.xcursorSize), c.expected)
        << (c.xcursorSize ? c.xcursorSize : "unset");
  }
}

}  // namespace

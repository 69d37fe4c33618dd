// What the desktop draws and where it shows the game's pointer.
#include "platform/sdl/scene.h"

#include <gtest/gtest.h>

#include "platform/sdl/pointer.h"

namespace {

class SmallForm : public form::Form {
 public:
  SmallForm() {
    hole.left = 0;
    hole.width = 1500;
    hole.height = 1500;
    label.left = 300;
    label.top = 300;
    label.width = 600;
    label.height = 300;
    label.setDesignCaption("60");
    label.customPointer = true;
    hidden.visible = false;
    hidden.width = 1500;
    hidden.height = 1500;
    field.width = 1500;
    field.height = 1500;
    addControl(hole);
    addControl(label);
    addControl(hidden);
    addControl(field);
    button.top = 1500;
    button.width = 600;
    button.height = 300;
    addControl(button);
    addTabStop(button);
  }
  form::Shape hole{"hole"};
  form::Label label{"label"};
  form::Picture hidden{"hidden"};
  form::TextField field{"field"};
  form::Button button{"button"};
};

TEST(SceneTest, HoldsTheShownControlsBottomFirst) {
  SmallForm f;
  const desktop::Scene scene = desktop::sceneOf(f);
  ASSERT_EQ(scene.items.size(), 3u);
  EXPECT_EQ(scene.items[0].kind, form::Kind::Shape);
  EXPECT_EQ(scene.items[2].kind, form::Kind::Button);
  EXPECT_EQ(scene.items[1].text, "60");
  EXPECT_EQ(scene.items[1].box.x, 20);
  EXPECT_EQ(scene.items[1].box.w, 40);
}

// Only what changes the pixels calls for a redraw.
TEST(SceneTest, DiffersExactlyWhenTheWindowWouldLookDifferent) {
  struct Case {
    const char* change;
    void (*apply)(SmallForm&);
    bool redraw;
  };
  const Case cases[] = {
      {"nothing", [](SmallForm&) {}, false},
      {"a move within the same pixel", [](SmallForm& f) { f.label.left += 5; }, false},
      {"a move to the next pixel", [](SmallForm& f) { f.label.left += 15; }, true},
      {"a new caption", [](SmallForm& f) { f.label.setDesignCaption("59"); }, true},
      {"a new colour", [](SmallForm& f) { f.hole.fillColor = 0xFF; }, true},
      {"a bold font", [](SmallForm& f) { f.label.font.bold = true; }, true},
      {"a hidden control", [](SmallForm& f) { f.label.visible = false; }, true},
      {"a shown control", [](SmallForm& f) { f.hidden.visible = true; }, true},
      {"a hidden text field's text", [](SmallForm& f) { f.field.setText("7"); }, false},
      {"the focus comes to a button", [](SmallForm& f) { f.moveFocus(false); }, true},
  };
  for (const Case& c : cases) {
    SmallForm f;
    const desktop::Scene before = desktop::sceneOf(f);
    c.apply(f);
    EXPECT_EQ(!(desktop::sceneOf(f) == before), c.redraw) << c.change;
  }
}

TEST(SceneTest, ThePointerFollowsTheTopmostShownControl) {
  SmallForm f;
  EXPECT_EQ(desktop::controlAt(f, 25, 25), &f.label);  // over the hole, under nothing hidden
  EXPECT_EQ(desktop::controlAt(f, 5, 5), nullptr) << "the shape, like a line, lets the pointer through";
  EXPECT_EQ(desktop::controlAt(f, 200, 200), nullptr);
  f.hidden.visible = true;
  EXPECT_EQ(desktop::controlAt(f, 25, 25), &f.hidden);
}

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

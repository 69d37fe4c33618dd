// What the desktop draws, and the control that the pointer is over.
#include "scene.h"

#include <gtest/gtest.h>

namespace {

// A small form whose controls overlap at the top left: a shape, a label inside it with its own
// pointer, then a hidden picture and a text field. A button sits below as the only tab stop.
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
  const form::Scene scene = form::sceneOf(f);
  // Only the shape, the label and the button are drawn, in the order they were added. The hidden
  // picture and the text field are left out.
  ASSERT_EQ(scene.items.size(), 3u);
  EXPECT_EQ(scene.items[0].kind, form::Kind::Shape);
  EXPECT_EQ(scene.items[2].kind, form::Kind::Button);
  EXPECT_EQ(scene.items[1].text, "60");
  // 300 twips become 20 pixels and 600 become 40, at 15 twips per pixel.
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
    const form::Scene before = form::sceneOf(f);
    c.apply(f);
    EXPECT_EQ(!(form::sceneOf(f) == before), c.redraw) << c.change;
  }
}

TEST(SceneTest, ThePointerFollowsTheTopmostShownControl) {
  SmallForm f;
  // Pixel (25,25) is 375 twips, inside the label's box from 300 to 900 across and 300 to 600 down.
  EXPECT_EQ(f.controlAt(25, 25), &f.label);  // over the hole, under nothing hidden
  EXPECT_EQ(f.controlAt(5, 5), nullptr) << "the shape, like a line, lets the pointer through";
  // Pixel 200 is 3000 twips, past every control's box.
  EXPECT_EQ(f.controlAt(200, 200), nullptr);
  f.hidden.visible = true;
  // Once shown, the picture, added after the label, lies above it and takes the pointer.
  EXPECT_EQ(f.controlAt(25, 25), &f.hidden);
}

}  // namespace

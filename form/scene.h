// What the window shows, as a flat list: the desktop compares this list with
// the one last drawn and redraws only when they differ.
#pragma once

#include <string>
#include <vector>

#include "form.h"

namespace form {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// One shown control, in pixels. Fields that a kind does not use stay empty.
// Every field takes part in the comparison: a change in any one redraws.
struct Item {
  Kind kind = Kind::Shape;
  PixelRect box;
  Color color = 0;       // fill, text or line colour
  bool hasColor = true;  // false: a button with the system's face
  std::string text;      // caption
  std::string picture;
  bool sunkenFrame = false;
  Font font;
  Point from;  // a line's ends
  Point to;
  int lineWidth = 0;
  bool focused = false;  // a button with the keyboard focus

  bool operator==(const Item&) const = default;
};

struct Scene {
  Color background = 0;
  std::vector<Item> items;  // bottom first
  bool operator==(const Scene&) const = default;
};

// The shown controls of the form, bottom first.
Scene sceneOf(const Form& form);

}  // namespace form

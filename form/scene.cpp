/*
 * Flattens a loaded Form into a Scene for drawing. sceneOf walks the controls bottom to top and
 * skips hidden ones and text fields. Each remaining control becomes an Item with its pixel box and
 * the colour, picture, text, font or line ends its kind carries, and the focused control's item is
 * marked.
 */
#include "scene.h"

namespace form {

namespace {

Item itemOf(const Control& control) {
  Item item;
  item.kind = control.kind();
  item.box = control.pixelRect();
  switch (control.kind()) {
    case Kind::Shape:
      item.color = static_cast<const Shape&>(control).fillColor;
      break;
    case Kind::Picture: {
      const auto& picture = static_cast<const Picture&>(control);
      item.picture = picture.picture;
      item.sunkenFrame = picture.sunkenFrame;
      break;
    }
    case Kind::Label: {
      const auto& label = static_cast<const Label&>(control);
      item.color = label.foreColor;
      item.text = label.caption();
      item.font = label.font;
      item.sunkenFrame = label.sunkenFrame;
      break;
    }
    case Kind::Button: {
      const auto& button = static_cast<const Button&>(control);
      // A button without a face colour gets hasColor false and colour 0, so a drawer must check
      // hasColor before using the colour.
      item.hasColor = button.faceColor.has_value();
      item.color = button.faceColor.value_or(0);
      item.text = button.caption;
      item.font = button.font;
      break;
    }
    case Kind::Line: {
      const auto& line = static_cast<const Line&>(control);
      item.color = line.color;
      // Line ends are rounded separately from the box, each coordinate on its own.
      item.from = {toPixels(line.x1), toPixels(line.y1)};
      item.to = {toPixels(line.x2), toPixels(line.y2)};
      item.lineWidth = line.widthPixels;
      break;
    }
    case Kind::TextField:
      break;
  }
  return item;
}

}  // namespace

Scene sceneOf(const Form& form) {
  Scene scene;
  scene.background = form.backColor;
  // focused() is null while the focused control is hidden or disabled, so then no item is marked.
  const Control* focused = form.focused();
  for (const Control* control : form.drawOrder()) {
    if (control->visible && control->kind() != Kind::TextField) {
      scene.items.push_back(itemOf(*control));
      scene.items.back().focused = control == focused;
    }
  }
  return scene;
}

}  // namespace form

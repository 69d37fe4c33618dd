#include "scene.h"

namespace desktop {

namespace {

bool sameFont(const form::Font& a, const form::Font& b) {
  return a.name == b.name && a.points == b.points && a.bold == b.bold && a.underline == b.underline;
}

bool sameRect(const form::PixelRect& a, const form::PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

Item itemOf(const form::Control& control) {
  Item item;
  item.kind = control.kind();
  item.box = control.pixelRect();
  switch (control.kind()) {
    case form::Kind::Shape:
      item.color = static_cast<const form::Shape&>(control).fillColor;
      break;
    case form::Kind::Picture: {
      const auto& picture = static_cast<const form::Picture&>(control);
      item.picture = picture.picture;
      item.sunkenFrame = picture.sunkenFrame;
      break;
    }
    case form::Kind::Label: {
      const auto& label = static_cast<const form::Label&>(control);
      item.color = label.foreColor;
      item.text = label.caption();
      item.font = label.font;
      item.sunkenFrame = label.sunkenFrame;
      break;
    }
    case form::Kind::Button: {
      const auto& button = static_cast<const form::Button&>(control);
      item.hasColor = button.faceColor.has_value();
      item.color = button.faceColor.value_or(0);
      item.text = button.caption;
      item.font = button.font;
      break;
    }
    case form::Kind::Line: {
      const auto& line = static_cast<const form::Line&>(control);
      item.color = line.color;
      item.from = {form::toPixels(line.x1), form::toPixels(line.y1)};
      item.to = {form::toPixels(line.x2), form::toPixels(line.y2)};
      item.lineWidth = line.widthPixels;
      break;
    }
    case form::Kind::TextField:
      break;
  }
  return item;
}

}  // namespace

bool Item::operator==(const Item& other) const {
  return kind == other.kind && sameRect(box, other.box) && color == other.color && hasColor == other.hasColor &&
         text == other.text && picture == other.picture && sunkenFrame == other.sunkenFrame &&
         sameFont(font, other.font) && from == other.from && to == other.to && lineWidth == other.lineWidth &&
         focused == other.focused;
}

Scene sceneOf(const form::Form& form) {
  Scene scene;
  scene.background = form.backColor;
  const form::Control* focused = form.focused();
  for (const form::Control* control : form.drawOrder()) {
    if (control->visible && control->kind() != form::Kind::TextField) {
      scene.items.push_back(itemOf(*control));
      scene.items.back().focused = control == focused;
    }
  }
  return scene;
}

const form::Control* controlAt(const form::Form& form, int px, int py) { return form.controlAt(px, py); }

}  // namespace desktop

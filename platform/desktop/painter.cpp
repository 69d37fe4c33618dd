/*
 * Draws a scene by clearing to its background and then drawing the items in their order, so later
 * items cover earlier ones. Picture and text textures are cached in two maps until the Painter
 * goes, and the destructor frees them. A null texture is cached as well, so a picture or text that
 * failed once is never tried again. A picture that `PictureLoader` still reports as loading is not
 * cached, so a later draw asks for it again.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace desktop {

namespace {

// The classic 3D colours of the desktop's controls, as 0x00BBGGRR.
constexpr form::Color kWhite = 0xFFFFFF;
constexpr form::Color kLight = 0xE3E3E3;
constexpr form::Color kShadow = 0xA0A0A0;
constexpr form::Color kDarkShadow = 0x696969;
constexpr form::Color kButtonFace = 0xF0F0F0;
constexpr form::Color kBlack = 0x000000;

// Shrinks each side by `by`: a 10 x 10 box at (0, 0) inset by 3 becomes 4 x 4 at (3, 3).
form::PixelRect inset(const form::PixelRect& box, int by) {
  return {box.x + by, box.y + by, box.w - 2 * by, box.h - 2 * by};
}

SDL_Rect toSdl(const form::PixelRect& box) { return {box.x, box.y, box.w, box.h}; }

}  // namespace

Painter::Painter(SDL_Renderer* renderer, FontBook& fonts, PictureLoader& pictures, std::string assetFolder)
    : renderer_(renderer), fonts_(fonts), pictures_(pictures), assetFolder_(std::move(assetFolder)) {}

Painter::~Painter() {
  // Both caches hold null entries for failures; only real textures are destroyed.
  for (auto* cache : {&textures_, &texts_}) {
    for (auto& [key, texture] : *cache) {
      if (texture) {
        SDL_DestroyTexture(texture);
      }
    }
  }
}

void Painter::draw(const form::Scene& scene) {
  setColor(scene.background);
  SDL_RenderClear(renderer_);
  for (const form::Item& item : scene.items) {
    drawItem(item);
  }
  SDL_RenderPresent(renderer_);
}

void Painter::drawItem(const form::Item& item) {
  switch (item.kind) {
    case form::Kind::Shape:
      drawEllipse(item.box, item.color);
      break;
    case form::Kind::Picture:
      drawPicture(item);
      break;
    case form::Kind::Label:
      drawLabel(item);
      break;
    case form::Kind::Button:
      drawButton(item);
      break;
    case form::Kind::Line:
      drawLine(item);
      break;
    // Text fields are not drawn by this painter.
    case form::Kind::TextField:
      break;
  }
}

// Each channel is cut to its low 8 bits.
void Painter::setColor(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                         SDL_ALPHA_OPAQUE);
}

void Painter::setColor(form::Color color) { setColor(form::redOf(color), form::greenOf(color), form::blueOf(color)); }

// One horizontal span per pixel row, its half-width taken at the row's middle.
void Painter::drawEllipse(const form::PixelRect& box, form::Color color) {
  if (box.w <= 0 || box.h <= 0) {
    return;
  }
  setColor(color);
  const double a = box.w / 2.0;
  const double b = box.h / 2.0;
  for (int row = 0; row < box.h; ++row) {
    // The row's middle is normalised to [-1, 1] from the top to the bottom of the box.
    const double dy = (row + 0.5 - b) / b;
    const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    // For w = 10 (a = 5) and a half-width of 3.31, the span is x1 = lround(1.69) = 2 to x2 =
    // lround(8.31) = 8. That draws pixels 2 to 7, since the end point is inclusive.
    const int x1 = static_cast<int>(std::lround(a - half));
    const int x2 = static_cast<int>(std::lround(a + half));
    if (x2 > x1) {
      SDL_RenderDrawLine(renderer_, box.x + x1, box.y + row, box.x + x2 - 1, box.y + row);
    }
  }
}

// A 1-pixel outline: one colour on the top and left edges, one on the bottom and right.
void Painter::drawBevel(const form::PixelRect& box, form::Color topLeft, form::Color bottomRight) {
  if (box.w <= 0 || box.h <= 0) {
    return;
  }
  // These are the last pixel column and row, inclusive.
  const int right = box.x + box.w - 1;
  const int bottom = box.y + box.h - 1;
  setColor(topLeft);
  SDL_RenderDrawLine(renderer_, box.x, box.y, right, box.y);
  SDL_RenderDrawLine(renderer_, box.x, box.y, box.x, bottom);
  setColor(bottomRight);
  SDL_RenderDrawLine(renderer_, box.x, bottom, right, bottom);
  SDL_RenderDrawLine(renderer_, right, box.y, right, bottom);
}

void Painter::drawSunkenFrame(const form::PixelRect& box) {
  // The outer ring is shadow on the top and left and white on the bottom and right. The inner ring
  // is darker shadow and light, so together they read as a two-pixel sunken edge.
  drawBevel(box, kShadow, kWhite);
  drawBevel(inset(box, 1), kDarkShadow, kLight);
}

// A picture fills its whole box, a framed one too: the frame lies beneath
// and shows only where the picture is transparent.
void Painter::drawPicture(const form::Item& item) {
  if (item.sunkenFrame) {
    drawSunkenFrame(item.box);
  }
  // The picture is drawn after the frame and stretched to the whole box.
  if (SDL_Texture* texture = picture(item.picture); texture && item.box.w > 0 && item.box.h > 0) {
    const SDL_Rect target = toSdl(item.box);
    SDL_RenderCopy(renderer_, texture, nullptr, &target);
  }
}

void Painter::drawLabel(const form::Item& item) {
  if (item.sunkenFrame) {
    drawSunkenFrame(item.box);
  }
  drawText(item.text, item.font, item.color, item.box);
}

// A classic raised button: light outer top-left, dark outer bottom-right.
void Painter::drawButton(const form::Item& item) {
  if (item.box.w <= 0 || item.box.h <= 0) {
    return;
  }
  // The form's own colour is used when it sets one, else the classic button face.
  setColor(item.hasColor ? item.color : kButtonFace);
  const SDL_Rect face = toSdl(item.box);
  SDL_RenderFillRect(renderer_, &face);
  drawBevel(item.box, kWhite, kDarkShadow);
  drawBevel(inset(item.box, 1), kLight, kShadow);
  drawText(item.text, item.font, kBlack, item.box);
  if (item.focused) {
    // An inset of 3 clears the two bevel rings and leaves one pixel of face between them and the
    // dots.
    drawFocusRectangle(inset(item.box, 3));
  }
}

// The classic dotted rectangle inside a button that has the keyboard focus.
void Painter::drawFocusRectangle(const form::PixelRect& box) {
  setColor(kBlack);
  const int right = box.x + box.w - 1;
  const int bottom = box.y + box.h - 1;
  // Every second pixel is drawn, which gives the dotted look.
  for (int x = box.x; x <= right; x += 2) {
    SDL_RenderDrawPoint(renderer_, x, box.y);
    SDL_RenderDrawPoint(renderer_, x, bottom);
  }
  for (int y = box.y; y <= bottom; y += 2) {
    SDL_RenderDrawPoint(renderer_, box.x, y);
    SDL_RenderDrawPoint(renderer_, right, y);
  }
}

// Lines wider than a pixel are laid side by side across the line's direction.
void Painter::drawLine(const form::Item& item) {
  setColor(item.color);
  // A steep line is offset sideways and a flat one up and down, so the copies lie across it. A
  // 45-degree line counts as steep.
  const bool steep = std::abs(item.to.y - item.from.y) >= std::abs(item.to.x - item.from.x);
  const int width = std::max(1, item.lineWidth);
  for (int i = 0; i < width; ++i) {
    // With width 3 the offsets are -1, 0 and 1. With width 4 they are -1 to 2, the extra pixel
    // going right or down.
    const int offset = i - (width - 1) / 2;
    const int dx = steep ? offset : 0;
    const int dy = steep ? 0 : offset;
    SDL_RenderDrawLine(renderer_, item.from.x + dx, item.from.y + dy, item.to.x + dx, item.to.y + dy);
  }
}

void Painter::drawText(const std::string& caption, const form::Font& font, form::Color color,
                       const form::PixelRect& box) {
  SDL_Texture* texture = text(caption, font, color);
  if (!texture) {
    return;
  }
  int width = 0;
  int height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  // The text is centred by integer halves, e.g. 40 pixels in a box 100 wide starts 30 in. Text
  // wider than the box overhangs on both sides.
  const SDL_Rect target{box.x + (box.w - width) / 2, box.y + (box.h - height) / 2, width, height};
  SDL_RenderCopy(renderer_, texture, nullptr, &target);
}

// A picture still loading is not drawn yet: the desktop redraws when it is in.
SDL_Texture* Painter::picture(const std::string& name) {
  // An empty name means no picture and is not cached.
  if (name.empty()) {
    return nullptr;
  }
  auto found = textures_.find(name);
  if (found != textures_.end()) {
    return found->second;
  }
  const PictureLoader::Picture loaded = pictures_.find(pictureFile(assetFolder_, name));
  if (loaded.state == PictureLoader::State::Loading) {
    return nullptr;
  }
  // An unusable picture, or a failed texture, is cached as null for good.
  SDL_Texture* texture = loaded.surface ? SDL_CreateTextureFromSurface(renderer_, loaded.surface) : nullptr;
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  textures_.emplace(name, texture);
  return texture;
}

SDL_Texture* Painter::text(const std::string& caption, const form::Font& font, form::Color color) {
  if (caption.empty()) {
    return nullptr;
  }
  // Colour and caption are part of the key, so the same caption in two colours gets two textures.
  const std::string key = fontKey(font) + '/' + std::to_string(color) + '/' + caption;
  auto found = texts_.find(key);
  if (found != texts_.end()) {
    return found->second;
  }
  SDL_Texture* texture = nullptr;
  // Reports missing glyphs before rendering; this runs only once per key, because the result is
  // cached after.
  fonts_.checkCharacters(font, caption);
  if (TTF_Font* handle = fonts_.font(font)) {
    const SDL_Color sdlColor{form::redOf(color), form::greenOf(color), form::blueOf(color), SDL_ALPHA_OPAQUE};
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(handle, caption.c_str(), sdlColor)) {
      // The surface is freed once the texture holds a copy of it. A failed texture is cached as
      // null like any other failure.
      texture = SDL_CreateTextureFromSurface(renderer_, surface);
      SDL_FreeSurface(surface);
    }
  }
  texts_.emplace(key, texture);
  return texture;
}

}  // namespace desktop

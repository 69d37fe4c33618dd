// Draws a scene with an SDL renderer. Pictures and rendered texts are kept as
// textures, so drawing the same scene again costs little.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "fonts.h"
#include "picture_loader.h"
#include "scene.h"

namespace desktop {

class Painter {
 public:
  // Pictures are the files that pictureFile() names in `assetFolder`.
  Painter(SDL_Renderer* renderer, FontBook& fonts, PictureLoader& pictures, std::string assetFolder);
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  ~Painter();

  void draw(const form::Scene& scene);

 private:
  void drawItem(const form::Item& item);
  void drawEllipse(const form::PixelRect& box, form::Color color);
  void drawPicture(const form::Item& item);
  void drawLabel(const form::Item& item);
  void drawButton(const form::Item& item);
  void drawFocusRectangle(const form::PixelRect& box);
  void drawLine(const form::Item& item);
  void drawText(const std::string& text, const form::Font& font, form::Color color, const form::PixelRect& box);
  void setColor(form::Color color);
  void setColor(std::uint32_t r, std::uint32_t g, std::uint32_t b);
  void drawBevel(const form::PixelRect& box, form::Color topLeft, form::Color bottomRight);
  void drawSunkenFrame(const form::PixelRect& box);

  SDL_Texture* picture(const std::string& name);
  SDL_Texture* text(const std::string& text, const form::Font& font, form::Color color);

  SDL_Renderer* renderer_;
  FontBook& fonts_;
  PictureLoader& pictures_;
  std::string assetFolder_;
  std::map<std::string, SDL_Texture*> textures_;  // null: cannot be used
  std::map<std::string, SDL_Texture*> texts_;
};

}  // namespace desktop

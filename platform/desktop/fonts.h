// The window's fonts: Windows family names found through fontconfig (with the
// project's own alias rules), opened with SDL_ttf at 96 dots per inch.
#pragma once

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>

#include "form.h"

namespace desktop {

class FontBook {
 public:
  // Loads the alias rules from `aliasFile` on top of the machine's own
  // fontconfig setup, if the file can be used: a small regular file of alias
  // rules only (font_rules.h) that fontconfig takes. Else says why on stderr.
  // Needs TTF_Init() done.
  explicit FontBook(const std::string& aliasFile);
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;
  ~FontBook();

  // The open font for the form font, or null when none could be opened.
  TTF_Font* font(const form::Font& font);
  // The rendered size of one line of text, in twips.
  form::Size measure(const form::Font& font, const std::string& text);
  // Says once, on stderr, when the font found lacks characters of the text:
  // a machine without Japanese fonts draws boxes in their place.
  void checkCharacters(const form::Font& font, const std::string& text);

 private:
  struct Opened {
    TTF_Font* handle = nullptr;
    std::string path;
  };
  const Opened& opened(const form::Font& font);
  Opened open(const form::Font& font);

  FcConfig* config_ = nullptr;
  std::map<std::string, Opened> fonts_;
};

// A text key for one form font: family, size, weight and underline.
std::string fontKey(const form::Font& font);

}  // namespace desktop

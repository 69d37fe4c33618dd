#include "fonts.h"

#include <cmath>
#include <filesystem>

namespace desktop {

namespace {

// SDL_ttf takes whole points; the form's sizes are quarters of a point
// (26.25). Four times the points at a quarter of 96 dpi gives the same pixels.
constexpr int kQuartersPerPoint = 4;
constexpr unsigned kQuarterDpi = 96 / kQuartersPerPoint;

struct FontFile {
  std::string path;
  int index = 0;
  bool bold = false;
};

FontFile matchFont(FcConfig* config, const form::Font& font) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Every text of the window is Japanese or ASCII: prefer a face that has kana.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  FontFile file;
  if (!match) {
    return file;
  }
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file.path = reinterpret_cast<const char*>(path);
  }
  FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
  // A face without a bold sibling comes back marked "embolden": its outlines
  // are regular, and the emboldening is left to the renderer.
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcBool embolden = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
  file.bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
  FcPatternDestroy(match);
  return file;
}

}  // namespace

std::string fontKey(const form::Font& font) {
  return font.name + '/' + std::to_string(font.points) + (font.bold ? "/b" : "/-") + (font.underline ? "u" : "-");
}

FontBook::FontBook(const std::string& aliasFile) {
  config_ = FcInitLoadConfig();
  if (std::filesystem::exists(aliasFile)) {
    FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(aliasFile.c_str()), FcTrue);
  }
  FcConfigBuildFonts(config_);
  FcConfigSetCurrent(config_);
}

FontBook::~FontBook() {
  for (auto& [key, handle] : fonts_) {
    if (handle) {
      TTF_CloseFont(handle);
    }
  }
  // The current configuration holds its own reference.
  FcConfigDestroy(config_);
}

TTF_Font* FontBook::font(const form::Font& font) {
  const std::string key = fontKey(font);
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    found = fonts_.emplace(key, open(font)).first;  // a failure is kept too: no retry at every frame
  }
  return found->second;
}

TTF_Font* FontBook::open(const form::Font& font) {
  const FontFile file = matchFont(config_, font);
  if (file.path.empty()) {
    return nullptr;
  }
  const int quarters = static_cast<int>(std::lround(font.points * kQuartersPerPoint));
  TTF_Font* handle = TTF_OpenFontIndexDPI(file.path.c_str(), quarters, file.index, kQuarterDpi, kQuarterDpi);
  if (!handle) {
    return nullptr;
  }
  int style = TTF_STYLE_NORMAL;
  if (font.bold && !file.bold) {
    style |= TTF_STYLE_BOLD;
  }
  if (font.underline) {
    style |= TTF_STYLE_UNDERLINE;
  }
  TTF_SetFontStyle(handle, style);
  return handle;
}

form::Size FontBook::measure(const form::Font& font, const std::string& text) {
  TTF_Font* handle = this->font(font);
  int width = 0;
  int height = 0;
  if (!handle || TTF_SizeUTF8(handle, text.c_str(), &width, &height) != 0) {
    return {};
  }
  return {static_cast<form::Twips>(width * form::kTwipsPerPixel),
          static_cast<form::Twips>(height * form::kTwipsPerPixel)};
}

}  // namespace desktop

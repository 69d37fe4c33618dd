#include "fonts.h"

#include <cmath>
#include <vector>

#include "font_rules.h"
#include "resource_file.h"

namespace desktop {

namespace {

// SDL_ttf takes whole points; the form's sizes are quarters of a point
// (26.25). Four times the points at a quarter of 96 dpi gives the same pixels.
constexpr int kQuartersPerPoint = 4;
constexpr unsigned kQuarterDpi = 96 / kQuartersPerPoint;

// The most the font alias file may hold: it is a few rules.
constexpr std::uintmax_t kMaxAliasFileBytes = 1024 * 1024;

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

// The project's alias rules, read with the care of any file beside the
// program: a pipe there must not hold up the start, and neither may a rule
// that sends fontconfig to read or scan elsewhere. False when fontconfig
// refused the rules: it keeps what it could read of them all the same.
bool loadAliases(FcConfig* config, const std::string& aliasFile) {
  platform::ResourceFile rules = platform::readResourceFile(aliasFile, kMaxAliasFileBytes);
  if (rules.usable()) {
    rules.problem = fontRulesProblem(rules.bytes);
  }
  if (!rules.usable()) {
    platform::reportUnusable(aliasFile, rules.problem);
    return true;
  }
  rules.bytes.push_back('\0');
  if (!FcConfigParseAndLoadFromMemory(config, rules.bytes.data(), FcTrue)) {
    platform::reportUnusable(aliasFile, "refused by fontconfig (its own lines above say why)");
    return false;
  }
  return true;
}

// The characters of a UTF-8 text; a broken sequence gives U+FFFD.
std::vector<Uint32> charactersOf(const std::string& text) {
  std::vector<Uint32> characters;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
      characters.push_back(0xFFFD);
      ++at;
      continue;
    }
    Uint32 character = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      character = character << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    characters.push_back(character);
    at += length;
  }
  return characters;
}

}  // namespace

std::string fontKey(const form::Font& font) {
  return font.name + '/' + std::to_string(font.points) + (font.bold ? "/b" : "/-") + (font.underline ? "u" : "-");
}

FontBook::FontBook(const std::string& aliasFile) {
  config_ = FcInitLoadConfig();
  if (!loadAliases(config_, aliasFile)) {
    // A file that cannot be used leaves the machine's own set-up alone.
    FcConfigDestroy(config_);
    config_ = FcInitLoadConfig();
  }
  FcConfigBuildFonts(config_);
  FcConfigSetCurrent(config_);
}

FontBook::~FontBook() {
  for (auto& [key, opened] : fonts_) {
    if (opened.handle) {
      TTF_CloseFont(opened.handle);
    }
  }
  // The current configuration holds its own reference.
  FcConfigDestroy(config_);
}

TTF_Font* FontBook::font(const form::Font& font) { return opened(font).handle; }

// A failure is kept too: no retry at every frame.
const FontBook::Opened& FontBook::opened(const form::Font& font) {
  const std::string key = fontKey(font);
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    found = fonts_.emplace(key, open(font)).first;
  }
  return found->second;
}

void FontBook::checkCharacters(const form::Font& font, const std::string& text) {
  const Opened& face = opened(font);
  if (!face.handle) {
    return;
  }
  for (Uint32 character : charactersOf(text)) {
    if (character > ' ' && !TTF_GlyphIsProvided32(face.handle, character)) {
      platform::reportOnce("the font found for \"" + font.name + "\", " + face.path +
                           ", lacks characters of the texts: they may not show");
      return;
    }
  }
}

FontBook::Opened FontBook::open(const form::Font& font) {
  const FontFile file = matchFont(config_, font);
  if (file.path.empty()) {
    platform::reportOnce("no font to draw the texts in \"" + font.name + "\"");
    return {};
  }
  const int quarters = static_cast<int>(std::lround(font.points * kQuartersPerPoint));
  TTF_Font* handle = TTF_OpenFontIndexDPI(file.path.c_str(), quarters, file.index, kQuarterDpi, kQuarterDpi);
  if (!handle) {
    platform::reportUnusable(file.path, std::string("cannot be opened as a font (") + TTF_GetError() + ")");
    return {};
  }
  int style = TTF_STYLE_NORMAL;
  if (font.bold && !file.bold) {
    style |= TTF_STYLE_BOLD;
  }
  if (font.underline) {
    style |= TTF_STYLE_UNDERLINE;
  }
  TTF_SetFontStyle(handle, style);
  return {handle, file.path};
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

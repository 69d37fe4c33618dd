// The font alias file as the game loads it: a FontBook built from the file
// beside it. Each hostile file holds the shipped alias of the gothic as well,
// so that a file that reached fontconfig shows in the font found for it.
#include "fonts.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "unusable_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kGothic[] = "ＭＳ Ｐゴシック";
constexpr char kPop[] = "HG創英角ﾎﾟｯﾌﾟ体";
// Where the shipped aliases lead the two; the machine's own rules lead the
// gothic elsewhere (IPAGothic here), which the test checks first.
constexpr char kAliasedGothic[] = "IPAPGothic";
constexpr char kAliasedPop[] = "RocknRoll One";

constexpr char kDoctype[] = R"(<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">)";

// The gothic's alias, then `extra` on line 8, in a file with `doctype`.
std::string withGothicAlias(const std::string& extra, const std::string& doctype = kDoctype) {
  return "<?xml version=\"1.0\"?>\n" + doctype +
         "\n"
         "<fontconfig>\n"
         "  <alias binding=\"same\">\n"
         "    <family>ＭＳ Ｐゴシック</family>\n"
         "    <prefer><family>IPAPGothic</family></prefer>\n"
         "  </alias>\n"
         "  " +
         extra + "\n</fontconfig>\n";
}

std::string shippedRules() {
  std::ifstream file(TAVREL_SHIPPED_FONT_RULES, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

struct AliasFileCase {
  const char* name;
  // The file's text; `folder` is the test's own, for what the file refers to.
  std::string (*text)(const fs::path& folder);
  const char* problem;  // what the line says after the path; null when the file is used
};

const std::vector<AliasFileCase> kAliasFiles{
    {"an include of the zero device", [](const fs::path&) { return withGothicAlias("<include>/dev/zero</include>"); },
     "holds <include>, which font aliases may not"},
    // Nobody writes to it: fontconfig's open would wait for a writer for ever.
    {"an include of a named pipe",
     [](const fs::path& folder) {
       const fs::path pipe = folder / "pipe";
       EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
       return withGothicAlias("<include>" + pipe.string() + "</include>");
     },
     "holds <include>, which font aliases may not"},
    {"a dir of all of usr", [](const fs::path&) { return withGothicAlias("<dir>/usr</dir>"); },
     "holds <dir>, which font aliases may not"},
    {"a cachedir",
     [](const fs::path& folder) { return withGothicAlias("<cachedir>" + (folder / "cache").string() + "</cachedir>"); },
     "holds <cachedir>, which font aliases may not"},
    {"a family outside an alias",
     [](const fs::path&) { return withGothicAlias("<accept><family>IPAGothic</family></accept>"); },
     "holds <accept> inside <fontconfig>, where font aliases have none"},
    {"an alias as the root",
     [](const fs::path&) {
       return std::string(
           "<alias><family>ＭＳ Ｐゴシック</family><prefer><family>IPAPGothic</family></prefer></alias>");
     },
     "holds <alias> as its root, where font aliases have <fontconfig>"},
    // The alias before the break is whole: fontconfig would take it.
    {"broken XML", [](const fs::path&) { return withGothicAlias("<alias><family>x</family></accept></alias>"); },
     "not well-formed XML (mismatched tag at line 8)"},
    {"an entity declaration",
     [](const fs::path&) {
       return withGothicAlias("<alias><family>&lol;</family><accept><family>IPAGothic</family></accept></alias>",
                              "<!DOCTYPE fontconfig [<!ENTITY lol \"lol\">]>");
     },
     "declares the entity lol, which font aliases may not"},
    {"other declarations",
     [](const fs::path&) {
       return withGothicAlias("", "<!DOCTYPE fontconfig [<!ATTLIST alias binding CDATA \"same\">]>");
     },
     "holds declarations in its <!DOCTYPE>, which font aliases may not"},
    // Alias rules only, but fontconfig wants its own document type.
    {"refused by fontconfig",
     [](const fs::path&) { return withGothicAlias("", R"(<!DOCTYPE fonts SYSTEM "fonts.dtd">)"); },
     "refused by fontconfig (its own lines above say why)"},
    {"the shipped file", [](const fs::path&) { return shippedRules(); }, nullptr},
};

class AliasFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrel-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_EQ(TTF_Init(), 0);
  }
  void TearDown() override {
    TTF_Quit();
    fs::remove_all(folder_);
  }

  fs::path folder_;
};

// The family of the font that the book opens for `name`.
std::string familyFound(desktop::FontBook& fonts, const char* name) {
  TTF_Font* font = fonts.font(form::Font{name});
  const char* family = font ? TTF_FontFaceFamilyName(font) : nullptr;
  return family ? family : "(none)";
}

// Each file is judged within a second, whatever it refers to: what is refused
// never reaches fontconfig (its aliases are not in force) and one line names
// the file and what it holds; the shipped file's aliases are in force.
TEST_F(AliasFileTest, OnlyAliasRulesReachFontconfig) {
  {
    desktop::FontBook machineOnly(folder_ / "none.conf");
    ASSERT_NE(familyFound(machineOnly, kGothic), kAliasedGothic) << "the aliases would not show on this machine";
  }
  for (const AliasFileCase& c : kAliasFiles) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder_ / (std::string(c.name) + ".conf");
    std::ofstream(file, std::ios::binary) << c.text(folder_);
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    std::string gothic;
    std::string pop;
    {
      desktop::FontBook fonts(file);
      gothic = familyFound(fonts, kGothic);
      pop = familyFound(fonts, kPop);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(took, 1s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    if (c.problem) {
      EXPECT_EQ(test::occurrences(said, test::unusableLine(file, c.problem)), 1) << said;
      EXPECT_NE(gothic, kAliasedGothic);
    } else {
      EXPECT_EQ(test::occurrences(said, "cannot use " + file.string()), 0) << said;
      EXPECT_EQ(gothic, kAliasedGothic);
      EXPECT_EQ(pop, kAliasedPop);
    }
  }
}

}  // namespace

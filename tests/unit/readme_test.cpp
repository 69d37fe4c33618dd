// The read-me label and the homepage button: what they ask of the shell, and
// that they leave the game alone.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using test::Scenario;

// The read-me's file name, joined to the program folder to form both the launched path and the
// text that Text3 shows.
const std::string kReadme = "お読みください.txt";

// Every property the handlers could touch, one line per control or timer,
// plus the sound cues sent since the last look and the number of random
// draws. Text3 is left out.
std::vector<std::string> snapshot(Scenario& s) {
  // Builds one comparable line per control, text field, timer and cue, so two games can be checked
  // for equality line by line and a failure names the differing control.
  std::vector<std::string> lines;
  // Walks the controls in draw order, so each control's box, visibility and enabled flag are
  // compared. Labels add caption and colour, pictures add their picture.
  for (const form::Control* c : s.f().drawOrder()) {
    std::ostringstream line;
    line << c->name() << c->index() << ' ' << c->left << ',' << c->top << ' ' << c->width << 'x' << c->height << ' '
         << c->visible << c->enabled;
    if (const auto* label = dynamic_cast<const form::Label*>(c))
      line << " '" << label->caption() << "' " << label->foreColor;
    if (const auto* picture = dynamic_cast<const form::Picture*>(c)) line << " '" << picture->picture << "'";
    lines.push_back(line.str());
  }
  // Text3 is not listed because the click writes the read-me path there, and the tests check it on
  // its own.
  for (const form::TextField* field : {&s.f().Text1, &s.f().Text2, &s.f().Text4}) {
    lines.push_back(field->name() + " '" + field->text() + "'");
  }
  // Timers are compared by enabled flag and next due time, so a handler that restarted or shifted
  // a timer differs even before anything moves.
  for (const form::Timer* timer : s.f().timers()) {
    lines.push_back(timer->name() + ' ' + std::to_string(timer->enabled()) + ' ' + std::to_string(timer->nextDue()));
  }
  // takeCues empties the record, so each snapshot holds only the cues sent since the previous look
  // at that same Scenario.
  for (const std::string& cue : s.takeCues()) lines.push_back("cue " + cue);
  // A handler that drew a random number would shift every later draw and make the twin games part
  // later, so the count is compared too.
  lines.push_back("draws " + std::to_string(s.random.draws));
  return lines;
}

// Checks the parts that every launch shares (verb "open", no parameters, show 1). Owner and folder
// differ: the read-me passes owner 0 and the windir folder, the homepage passes the window handle
// and no folder.
void expectLaunch(const test::Launch& launch, std::uintptr_t owner, const std::string& file,
                  const std::optional<std::string>& directory) {
  EXPECT_EQ(launch.owner, owner);
  EXPECT_EQ(launch.verb, "open");
  EXPECT_EQ(launch.file, file);
  EXPECT_EQ(launch.parameters, std::nullopt);
  EXPECT_EQ(launch.directory, directory);
  EXPECT_EQ(launch.show, 1);
}

TEST(Readme, ClickOpensTheReadmeBesideTheProgramWithWindirAsWorkingFolder) {
  Scenario s;
  EXPECT_TRUE(s.click(s.f().oyomi));
  ASSERT_EQ(s.shell.launches.size(), 1u);
  expectLaunch(s.shell.launches[0], 0, "/opt/tavrel/" + kReadme, "");  // windir unset: an empty folder
  EXPECT_EQ(s.f().Text3.text(), "/opt/tavrel/" + kReadme);

  // windir is read anew at every click.
  s.system.variables["windir"] = "/usr/share/windir";
  EXPECT_TRUE(s.click(s.f().oyomi));
  ASSERT_EQ(s.shell.launches.size(), 2u);
  expectLaunch(s.shell.launches[1], 0, "/opt/tavrel/" + kReadme, "/usr/share/windir");
}

TEST(Readme, TheFolderIsWorkedOutOnceAndOutlivesRetry) {
  Scenario s;
  s.click(s.f().oyomi);
  s.system.folder = "/moved/elsewhere";  // not looked at again
  s.click(s.f().oyomi);
  ASSERT_EQ(s.shell.launches.size(), 2u);
  EXPECT_EQ(s.shell.launches[1].file, "/opt/tavrel/" + kReadme);

  s.arriveAndStart();
  s.advance(60000);  // the minute ends: Retry is shown
  ASSERT_TRUE(s.click(s.f().re));
  // Retry reloads the controls, so Text3 shows its design text again. MyPath lives on the window
  // and survives the reload.
  EXPECT_EQ(s.f().Text3.text(), "Text3");

  EXPECT_TRUE(s.click(s.f().oyomi));
  ASSERT_EQ(s.shell.launches.size(), 3u);
  EXPECT_EQ(s.shell.launches[2].file, "/opt/tavrel/" + kReadme);
  EXPECT_EQ(s.f().Text3.text(), "/opt/tavrel/" + kReadme);
  // Three clicks and a Retry, yet only one programFolder call.
  EXPECT_EQ(s.system.folderLookups, 1);
}

TEST(Readme, FolderGetsExactlyOneTrailingSeparator) {
  // A separator is added only when missing. For example "/opt/tavrel" gives "/opt/tavrel/" and the
  // file "/opt/tavrel/" + kReadme, while an empty folder gives "/" alone.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/tavrel", "/opt/tavrel/"},
      {"/opt/tavrel/", "/opt/tavrel/"},
      {"/", "/"},
      {"/opt/my games/tavrel", "/opt/my games/tavrel/"},
      {"", "/"},
  };
  for (const auto& [folder, expected] : cases) {
    // A fresh Scenario per case, so MyPath starts empty and the folder is looked up.
    Scenario s;
    s.system.folder = folder;
    s.click(s.f().oyomi);
    EXPECT_EQ(s.window.MyPath, expected) << folder;
    ASSERT_EQ(s.shell.launches.size(), 1u) << folder;
    EXPECT_EQ(s.shell.launches[0].file, expected + kReadme) << folder;
  }
}

TEST(Readme, AFilledFolderIsGivenAsItIs) {
  Scenario s;
  s.window.MyPath = "/kept";  // no second look at its last character
  EXPECT_EQ(s.window.fMyPath(), "/kept");
  EXPECT_EQ(s.system.folderLookups, 0);
}

TEST(Readme, ShellExIsTrueOnlyAboveThirtyTwo) {
  // The edge sits between 32 (refused) and 33 (accepted). Zero and negative results are refused as
  // well.
  const std::pair<std::int32_t, bool> cases[] = {{2, false}, {31, false}, {32, false}, {33, true},
                                                 {42, true}, {0, false},  {-5, false}};
  for (const auto& [result, accepted] : cases) {
    Scenario s;
    s.shell.result = result;
    std::string name = "/opt/tavrel/" + kReadme;
    EXPECT_EQ(s.window.ShellEx(name), accepted) << result;
    // The file name passed in must come back unchanged.
    EXPECT_EQ(name, "/opt/tavrel/" + kReadme) << result;
  }
}

// A click on the read-me label in any phase, launched or refused, leaves the
// game exactly as a twin game that had no click: only Text3 differs.
TEST(Readme, ClickChangesNothingButText3InAnyPhase) {
  struct Case {
    const char* phase;
    // Drives a Scenario to the phase. A shell result of 2 makes the launch refused, so both
    // outcomes of the click are covered.
    void (*reach)(Scenario&);
    std::int32_t shellResult;
  };
  const Case cases[] = {
      {"entry", [](Scenario& s) { s.advance(500); }, 42},
      {"entry, no read-me", [](Scenario& s) { s.advance(500); }, 2},
      {"waiting", [](Scenario& s) { s.arrive(); }, 42},
      {"play",
       [](Scenario& s) {
         s.arriveAndStart();
         s.advance(3500);
       },
       42},
      {"flight, no read-me",
       [](Scenario& s) {
         s.arriveAndStart();
         s.click(s.f().tav[3]);
         s.advance(90);
       },
       2},
      {"after a loss",
       [](Scenario& s) {
         s.arriveAndStart();
         s.advance(60000);
       },
       2},
  };
  for (const Case& c : cases) {
    // Both twins share seed 7, so their random draws match and only the click sets them apart.
    Scenario clicked(7);
    Scenario twin(7);
    clicked.shell.result = c.shellResult;
    c.reach(clicked);
    c.reach(twin);
    // Guards that a flight case really clicks mid-flight, or it would test nothing.
    if (std::string(c.phase).starts_with("flight")) {
      ASSERT_TRUE(clicked.f().sele.enabled()) << c.phase;
    }

    EXPECT_TRUE(clicked.click(clicked.f().oyomi)) << c.phase;
    EXPECT_EQ(snapshot(clicked), snapshot(twin)) << c.phase;
    EXPECT_EQ(clicked.f().Text3.text(), "/opt/tavrel/" + kReadme) << c.phase;
    // The shell is asked once even when it refuses.
    EXPECT_EQ(clicked.shell.launches.size(), 1u) << c.phase;

    // ... and the game goes on alike.
    clicked.advance(3000);
    twin.advance(3000);
    EXPECT_EQ(snapshot(clicked), snapshot(twin)) << c.phase;
  }
}

// Command1 takes no click during the entry, during play, or at 59 s, and no launch is asked for.
TEST(Homepage, TakesNoClickBeforeTheFirstEndOfAGame) {
  Scenario s;
  EXPECT_FALSE(s.click(s.f().Command1));  // entry
  s.arriveAndStart();
  EXPECT_FALSE(s.click(s.f().Command1));  // play
  s.advance(59000);
  EXPECT_FALSE(s.click(s.f().Command1));
  EXPECT_TRUE(s.shell.launches.empty());
}

TEST(Homepage, OpensTheAddressWithTheWindowAsOwnerAtEveryClickUntilRetry) {
  Scenario s;
  s.arriveAndStart();
  s.advance(60000);
  s.takeCues();  // the end of the game's own
  // Taken after the game's own cues were drained, so the comparison below sees any cue the clicks
  // would send.
  const auto before = snapshot(s);

  EXPECT_TRUE(s.click(s.f().Command1));
  EXPECT_TRUE(s.click(s.f().Command1));
  ASSERT_EQ(s.shell.launches.size(), 2u);
  for (const auto& launch : s.shell.launches) {
    expectLaunch(launch, test::kWindowHandle, test::kHomepage, std::nullopt);
  }
  EXPECT_EQ(snapshot(s), before);
  EXPECT_EQ(s.f().Text3.text(), "Text3");
  // The homepage never asks for the program folder.
  EXPECT_EQ(s.system.folderLookups, 0);

  ASSERT_TRUE(s.click(s.f().re));
  // After Retry the button refuses clicks again until the next end of a game.
  EXPECT_FALSE(s.click(s.f().Command1));
  EXPECT_EQ(s.shell.launches.size(), 2u);
}

}  // namespace

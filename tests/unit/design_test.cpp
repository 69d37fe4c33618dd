// The window as every load builds it, its Load and Unload handlers, Retry,
// and the small platform services they use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>

#include "harness.h"

namespace {

using test::Scenario;

// The design's fonts, by the names that the system knows them by.
const char* const kGothic = "ＭＳ Ｐゴシック";
// Label4 is the only row that uses kPopS; Label2, Label3 and cou use kPop, so swapping the two
// names fails those rows.
const char* const kPop = "HG創英角ﾎﾟｯﾌﾟ体";
const char* const kPopS = "HGS創英角ﾎﾟｯﾌﾟ体";

// Fills a form::Font in the order name, points, bold, underline; underline defaults to false, so
// only the read-me label's row passes true.
form::Font font(const char* name, double points, bool bold, bool underline = false) {
  return {name, points, bold, underline};
}

// A label sized to its caption: Load gives Label3 a boast, and its size.
constexpr form::Twips kFitsCaption = -1;

// One control as every load builds it. The four numbers are its left, top,
// width and height; a line's are its ends, x1, y1, x2, y2. Labels and
// buttons have a font.
struct DesignCase {
  const char* name;
  // A reference into the form being checked, so a table must be read while that form is alive;
  // designTable takes the form for this reason.
  const form::Control& control;
  // For a line these four are x1, y1, x2, y2; kFitsCaption in any of them skips that number's
  // check only.
  form::Twips left, top, width, height;
  bool visible, enabled;
  // Empty for controls with no font; expectDesignFont fails the row when this and the control's
  // kind disagree.
  std::optional<form::Font> font = std::nullopt;
};

// Built at each call, so every reference points into the form passed in; after Retry it is called
// again on the same form and reads the reloaded values.
std::vector<DesignCase> designTable(const game::TavrelForm& f) {
  return {
      {"ho", f.ho, 2423, 0, 5865, 2265, true, true},
      {"def", f.def, 9390, 6450, 2115, 1665, true, true},
      {"tav(0)", f.tav[0], 2520, 8790, 795, 795, false, false},
      {"tav(1)", f.tav[1], 3330, 7980, 795, 795, false, false},
      {"tav(2)", f.tav[2], 4140, 8790, 795, 795, false, false},
      {"tav(3)", f.tav[3], 4965, 7980, 795, 795, false, false},
      {"tav(4)", f.tav[4], 5775, 8790, 795, 795, false, false},
      {"tav(5)", f.tav[5], 7410, 8790, 795, 795, false, false},
      {"tav(6)", f.tav[6], 6585, 7980, 795, 795, false, false},
      {"tav2(0)", f.tav2[0], 3638, 720, 1005, 1005, true, true},
      {"tav2(1)", f.tav2[1], 4853, 720, 1005, 1005, true, true},
      {"tav2(2)", f.tav2[2], 6068, 720, 1005, 1005, true, true},
      {"tav3", f.tav3, 210, 240, 675, 675, false, true},
      {"sun", f.sun, 3878, -1380, 2955, 2925, false, true},
      {"hito(0)", f.hito[0], 4110, 5220, 2505, 3105, false, true},
      {"hito(1)", f.hito[1], 4185, 5790, 2355, 1875, false, true},
      {"hito(2)", f.hito[2], 4545, 5340, 1635, 2655, false, true},
      {"hito(3)", f.hito[3], 4515, 6090, 1695, 1485, false, true},
      {"Label1(0)", f.Label1[0], 4463, 150, 1785, 360, true, true, font(kGothic, 18, true)},
      {"Label2", f.Label2, 3735, 3360, 3240, 525, true, true, font(kPop, 26.25, false)},
      {"Label3", f.Label3, 7410, 4890, kFitsCaption, kFitsCaption, true, true, font(kPop, 21.75, false)},
      {"cou", f.cou, 9630, 1470, 795, 585, true, true, font(kPop, 26.25, false)},
      {"oyomi", f.oyomi, 300, 1050, 1905, 285, true, true, font(kGothic, 14.25, true, true)},
      {"Label4", f.Label4, 4485, 4620, 1815, 360, false, true, font(kPopS, 18, false)},
      {"st", f.st, 4118, 5970, 2475, 720, false, true, font(kGothic, 36, true)},
      {"Command1", f.Command1, 9330, 240, 1245, 375, false, true, font(kGothic, 9.75, true)},
      {"re", f.re, 9330, 720, 1245, 375, false, true, font(kGothic, 11.25, true)},
      {"Text1", f.Text1, 660, 5340, 855, 525, false, true},
      {"Text2", f.Text2, 1260, 360, 525, 345, false, true},
      {"Text3", f.Text3, 2010, 240, 465, 435, false, true},
      {"Text4", f.Text4, 7020, 3000, 585, 495, false, true},
      {"sigai(0)", f.sigai[0], 6480, 1410, 6480, 1830, false, true},
      {"sigai(1)", f.sigai[1], 6480, 1950, 6480, 2370, false, true},
      {"sigai(2)", f.sigai[2], 6480, 2460, 6480, 2880, false, true},
      {"sigai(3)", f.sigai[3], 6270, 2520, 6420, 2850, false, true},
      {"sigai(4)", f.sigai[4], 6090, 2130, 6240, 2460, false, true},
      {"sigai(5)", f.sigai[5], 5910, 1710, 6060, 2040, false, true},
      {"sigai(6)", f.sigai[6], 5340, 1410, 5340, 1830, false, true},
      {"sigai(7)", f.sigai[7], 5340, 1950, 5340, 2370, false, true},
      {"sigai(8)", f.sigai[8], 5340, 2460, 5340, 2880, false, true},
      {"sigai(9)", f.sigai[9], 5130, 2550, 5280, 2880, false, true},
      {"sigai(10)", f.sigai[10], 4920, 2130, 5070, 2460, false, true},
      {"sigai(11)", f.sigai[11], 4740, 1740, 4890, 2070, false, true},
      {"sigai(12)", f.sigai[12], 4140, 1410, 4140, 1830, false, true},
      {"sigai(13)", f.sigai[13], 4140, 1950, 4140, 2370, false, true},
      {"sigai(14)", f.sigai[14], 4140, 2460, 4140, 2880, false, true},
      {"sigai(15)", f.sigai[15], 3930, 2550, 4080, 2880, false, true},
      {"sigai(16)", f.sigai[16], 3750, 2130, 3900, 2460, false, true},
      {"sigai(17)", f.sigai[17], 3540, 1740, 3690, 2070, false, true},
  };
}

// A control's four numbers as the table gives them.
std::array<form::Twips, 4> placeOf(const form::Control& c) {
  // A line keeps its place in x1..y2 rather than in the box fields, so the kind is checked before
  // the cast; any other kind must not be cast to form::Line.
  if (c.kind() == form::Kind::Line) {
    const auto& line = static_cast<const form::Line&>(c);
    return {line.x1, line.y1, line.x2, line.y2};
  }
  // Every other kind reports its box from the base control, in the order left, top, width, height.
  return {c.left, c.top, c.width, c.height};
}

// Only labels and buttons yield a font here; any other kind gives null, which expectDesignFont
// pairs with an empty optional in the row.
const form::Font* fontOf(const form::Control& c) {
  if (c.kind() == form::Kind::Label) return &static_cast<const form::Label&>(c).font;
  if (c.kind() == form::Kind::Button) return &static_cast<const form::Button&>(c).font;
  return nullptr;
}

void expectDesignFont(const DesignCase& row) {
  const form::Font* actual = fontOf(row.control);
  // On a mismatch this ASSERT returns from the helper, so the dereferences below never see a null
  // pointer or an empty optional; the following rows are still checked.
  ASSERT_EQ(actual != nullptr, row.font.has_value()) << row.name;
  if (!actual) return;
  EXPECT_EQ(actual->name, row.font->name) << row.name;
  // Points are compared exactly as doubles; every design size (9.75, 11.25, 14.25, 21.75, 26.25)
  // is a whole number of quarters and so exact in binary.
  EXPECT_EQ(actual->points, row.font->points) << row.name;
  EXPECT_EQ(actual->bold, row.font->bold) << row.name;
  EXPECT_EQ(actual->underline, row.font->underline) << row.name;
}

// Everything that a load must bring back.
void expectDesignState(const game::TavrelForm& f) {
  for (const auto& row : designTable(f)) {
    // Read from the row in the same order that placeOf returns, so index i means the same number
    // on both sides.
    const std::array<form::Twips, 4> expected{row.left, row.top, row.width, row.height};
    const std::array<form::Twips, 4> place = placeOf(row.control);
    for (std::size_t i = 0; i < place.size(); ++i) {
      // kFitsCaption is -1: Label3's width and height follow the boast chosen at load, so only
      // those two are skipped while its left and top are still checked.
      if (expected[i] != kFitsCaption) {
        EXPECT_EQ(place[i], expected[i]) << row.name << ", number " << i + 1;
      }
    }
    EXPECT_EQ(row.control.visible, row.visible) << row.name;
    EXPECT_EQ(row.control.enabled, row.enabled) << row.name;
    expectDesignFont(row);
  }

  EXPECT_EQ(f.caption, "tavrel");
  EXPECT_EQ(f.backColor, 65280u);
  // 10710 is also the right edge that the exit tests require the monster's left edge to pass
  // before the exit ends.
  EXPECT_EQ(f.scaleWidth, 10710);
  EXPECT_EQ(f.scaleHeight, 10410);
  EXPECT_EQ(f.ho.fillColor, 8421504u);

  EXPECT_EQ(f.Label1[0].caption(), "tavrel hole");
  EXPECT_EQ(f.Label2.caption(), "フロン君登場");
  EXPECT_EQ(f.cou.caption(), "60");
  EXPECT_EQ(f.oyomi.caption(), "お読みください");
  EXPECT_EQ(f.Label4.caption(), "これで安心");
  EXPECT_EQ(f.Label1[0].foreColor, 4210752u);
  EXPECT_EQ(f.Label2.foreColor, 65535u);
  EXPECT_EQ(f.Label3.foreColor, 16711680u);
  EXPECT_EQ(f.cou.foreColor, 33023u);
  EXPECT_EQ(f.oyomi.foreColor, 16711935u);
  EXPECT_EQ(f.Label4.foreColor, 16776960u);
  EXPECT_TRUE(f.oyomi.font.underline);
  EXPECT_TRUE(f.cou.sunkenFrame);
  EXPECT_FALSE(f.cou.autoSize);

  EXPECT_EQ(f.st.caption, "Start");
  EXPECT_EQ(f.Command1.caption, "homepage");
  EXPECT_EQ(f.re.caption, "Retry");
  // faceColor is optional: st and Command1 carry one, and re must carry none.
  EXPECT_EQ(f.st.faceColor, form::Color{16776960});
  EXPECT_EQ(f.Command1.faceColor, form::Color{16711935});
  EXPECT_FALSE(f.re.faceColor.has_value());

  EXPECT_EQ(f.Text1.text(), "");
  EXPECT_EQ(f.Text2.text(), "0");
  EXPECT_EQ(f.Text3.text(), "Text3");
  EXPECT_EQ(f.Text4.text(), "0");

  // All seven pieces share one picture, while every slot starts with no picture and a sunken
  // frame.
  for (const auto& piece : f.tav) EXPECT_EQ(piece.picture, game::pictures::piece);
  for (const auto& slot : f.tav2) {
    EXPECT_TRUE(slot.picture.empty());
    EXPECT_TRUE(slot.sunkenFrame);
  }
  for (const auto& segment : f.sigai) {
    EXPECT_FALSE(segment.visible);
    EXPECT_EQ(segment.color, 8388736u);
    EXPECT_EQ(segment.widthPixels, 3);
  }

  // Every timer is checked, and only fugT may be running after a load, so the entry is the first
  // thing to move.
  for (const form::Timer* timer : f.timers()) {
    EXPECT_EQ(timer->enabled(), timer->name() == "fugT") << timer->name();
  }
}

TEST(Design, EveryLoadBuildsTheDesignState) {
  Scenario s;
  expectDesignState(s.f());
}

// The order matters as well as the intervals: the clock tests rely on timers due at the same
// instant firing in this order, so gamecou's last second lands before gametime's minute.
TEST(Design, TimersHaveTheirIntervalsInTheirTickOrder) {
  Scenario s;
  std::vector<std::pair<std::string, int>> timers;
  for (const form::Timer* t : s.f().timers()) timers.emplace_back(t->name(), t->interval());
  const std::vector<std::pair<std::string, int>> expected{
      {"fugT", 40},        {"fuT", 200},   {"futT", 50},  {"sele", 30},    {"gamecou", 1000},
      {"gametime", 60000}, {"tav2T", 100}, {"hole", 100}, {"sigaiT", 300}, {"hitoT", 1500}};
  EXPECT_EQ(timers, expected);
}

TEST(Design, DrawingOrderPutsButtonsOnTopAndTheHoleAtTheBottom) {
  Scenario s;
  const auto& order = s.f().drawOrder();
  // A control missing from the drawing order gets order.size() from the failed find, so it ranks
  // above everything and the comparisons below still run.
  auto rank = [&](const form::Control& c) { return std::find(order.begin(), order.end(), &c) - order.begin(); };
  const auto& f = s.f();
  EXPECT_EQ(rank(f.ho), 0);
  EXPECT_EQ(rank(f.def), 1);
  // Each control in this list lies above the one before it.
  const std::vector<const form::Control*> upward{
      &f.def, &f.tav[0], &f.tav[6],  &f.tav2[0], &f.tav2[2], &f.tav3, &f.Label1[0], &f.Label2,   &f.Label3,
      &f.cou, &f.oyomi,  &f.hito[0], &f.hito[3], &f.Label4,  &f.sun,  &f.sigai[0],  &f.sigai[17]};
  for (std::size_t i = 1; i < upward.size(); ++i) {
    EXPECT_LT(rank(*upward[i - 1]), rank(*upward[i])) << upward[i]->name() << upward[i]->index();
  }
  for (const form::Control* button : {&f.st, &f.Command1, &f.re}) {
    EXPECT_GT(rank(*button), rank(f.sigai[17]));
  }
  // The total is 45, four fewer than the 49 rows of designTable, so not every control in the table
  // takes part in the drawing order.
  EXPECT_EQ(order.size(), 1u + 1 + 7 + 3 + 1 + 5 + 4 + 1 + 1 + 18 + 3);
}

TEST(Design, OnlyTheButtonsTakeTheFocusInTheOrderRetryHomepageStart) {
  Scenario s;
  auto& f = s.f();
  // At load every button is hidden, so a focus move lands nowhere even though labels and slots are
  // shown: no shown control takes focus.
  s.loop.moveFocus(false);
  EXPECT_EQ(f.focused(), nullptr) << "all three buttons are hidden at load";
  for (form::Button* button : {&f.st, &f.Command1, &f.re}) button->visible = true;
  std::vector<std::string> order;
  // Four moves from no focus go round the three buttons and come back to re, showing that the
  // cycle wraps.
  for (int i = 0; i < 4; ++i) {
    s.loop.moveFocus(false);
    order.push_back(f.focused()->name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"re", "Command1", "st", "re"}));
}

TEST(Design, LoadChoosesEachOfTheFiveBoasts) {
  const std::pair<float, const char*> cases[] = {{0.0f, "やったるでー"},
                                                 {0.2f, "絶好調"},
                                                 {0.5f, "どんとこい"},
                                                 {0.6f, "出番がきたぜ"},
                                                 {std::nextafter(1.0f, 0.0f), "甘く見るなよ"}};
  // Each case builds its own window with fresh fakes, so the one scripted draw is the load's; 0.2,
  // 0.5 and 0.6 pick the second, third and fourth boasts in turn.
  for (const auto& [draw, boast] : cases) {
    form::Clock clock;
    test::RecordedSound sound;
    test::ScriptedRandom random;
    test::RecordedShell shell;
    test::FakeSystem system;
    random.script = {draw};
    game::Tavrel window(clock, {sound, shell, random, system}, test::kHomepage);
    window.show();
    EXPECT_EQ(window.controls().Label3.caption(), boast) << draw;
    // Exactly one draw at load: a second consumer of the random source during load would shift
    // every boast.
    EXPECT_EQ(random.draws, 1);
  }
}

TEST(Design, OnlyTheReadmeLabelTakesAClickAfterLoad) {
  Scenario s;
  // Every seventh pixel of 714 by 694, which is the form's 10710 by 10410 twips divided by 15.
  for (int y = 0; y < 694; y += 7) {
    for (int x = 0; x < 714; x += 7) {
      const form::Control* target = s.f().clickTarget(x, y);
      if (target) {
        EXPECT_EQ(target, &s.f().oyomi) << x << "," << y;
      }
    }
  }
  // A pixel known to lie on oyomi, so the loop above cannot pass merely by finding no target
  // anywhere; oyomi's 300,1050 twips start at pixel 20,70.
  EXPECT_EQ(s.f().clickTarget(40, 75), &s.f().oyomi);
}

struct PlayerClick {
  const char* name;
  // Brings a started game (the monster kept away) to the moment and gives
  // the pixel that the player clicks.
  test::Pixel (*setUp)(Scenario&);
  // The control that the click belongs to, or null.
  const form::Control* (*owner)(const game::TavrelForm&);
  // Whether clickAt reports that a Click handler took the click, judged apart from which control
  // owns the point.
  bool handled;
};

// A click belongs to the topmost shown control under the pointer; only its
// own Click handler may take it, and nothing beneath ever does.
TEST(Design, AClickGoesToTheTopmostShownControlOrNowhere) {
  const PlayerClick cases[] = {
      {"a piece in the clear", [](Scenario& s) { return test::centreOf(s.f().tav[3]); },
       [](const game::TavrelForm& f) -> const form::Control* { return &f.tav[3]; }, true},
      {"a disabled piece during a flight",
       [](Scenario& s) {
         // Clicking tav[1] launches it; during that flight tav[0] still owns its centre but must
         // not take the click.
         s.click(s.f().tav[1]);
         return test::centreOf(s.f().tav[0]);
       },
       [](const game::TavrelForm& f) -> const form::Control* { return &f.tav[0]; }, false},
      {"a label lying over a piece",
       [](Scenario& s) {
         s.f().Label3.visible = true;
         // Label3 is shown on tav[5]'s corner; being higher in the drawing order, it owns the
         // piece's centre and the piece's handler never runs.
         s.f().Label3.left = s.f().tav[5].left;
         s.f().Label3.top = s.f().tav[5].top;
         return test::centreOf(s.f().tav[5]);
       },
       [](const game::TavrelForm& f) -> const form::Control* { return &f.Label3; }, false},
      {"the title over a slot",
       [](Scenario& s) {
         s.f().Label1[0].top = 1000;  // inside the middle slot, its centre on the slot's
         return test::centreOf(s.f().Label1[0]);
       },
       [](const game::TavrelForm& f) -> const form::Control* { return &f.Label1[0]; }, false},
      {"the hole, away from the title and the slots",
       [](Scenario&) {
         // Pixel 181,66 is 2715,990 in twips: inside ho's 2423..8288 across and 0..2265 down, and
         // left of the first slot at 3638, so no control owns it.
         return test::Pixel{181, 66};
       },
       [](const game::TavrelForm&) -> const form::Control* { return nullptr; }, false},
      {"the monster on the hole",
       [](Scenario& s) {
         // Parked at 2500,300 on ho, where def, drawn just above ho, owns the point but takes no
         // click.
         s.parkAntagonist(2500, 300);
         return test::centreOf(s.f().def);
       },
       [](const game::TavrelForm& f) -> const form::Control* { return &f.def; }, false},
      {"the read-me label", [](Scenario& s) { return test::centreOf(s.f().oyomi); },
       [](const game::TavrelForm& f) -> const form::Control* { return &f.oyomi; }, true},
  };
  for (const auto& c : cases) {
    Scenario s;
    // Every case starts from a running game with the monster kept away, so no wander move lands
    // def on a chosen pixel.
    ASSERT_TRUE(s.startClear()) << c.name;
    const test::Pixel at = c.setUp(s);
    // Ownership and handling are checked separately, so a case can own the point yet leave the
    // click unhandled.
    EXPECT_EQ(s.f().controlAt(at.x, at.y), c.owner(s.f())) << c.name;
    EXPECT_EQ(s.clickAt(at), c.handled) << c.name;
  }
}

const std::vector<std::string> kCloseCues{test::kCloseTune, test::kCloseVictory};

TEST(Lifecycle, ClosingSendsBothCloseCuesAndEnds) {
  Scenario s;
  s.advance(500);
  // Closed half a second in, during the entry, yet both close cues are still sent in the order of
  // kCloseCues.
  s.loop.close();
  EXPECT_EQ(s.takeCues(), kCloseCues);
  EXPECT_TRUE(s.loop.ended());
}

TEST(Lifecycle, RetryReloadsTheDesignStateAndKeepsTheObjectsMembers) {
  Scenario s;
  s.random.script = {0.0f};
  s.arriveAndStart();
  s.click(s.f().tav[1]);
  s.advance(60000);  // the minute ends: Retry is shown
  ASSERT_TRUE(s.f().re.visible);
  // Members of the window object rather than of its form; set after play so that Retry keeping
  // them shows the reload leaves the window object itself alone.
  s.window.MyPath = "/somewhere/";
  s.window.HitoStep = 5;
  s.window.SigaiStep = 11;
  s.takeCues();

  // The reload's boast takes this draw: 0.7 lands on the same boast that 0.6 gives in the load
  // test.
  s.random.script = {0.7f};
  EXPECT_TRUE(s.click(s.f().re));
  EXPECT_EQ(s.takeCues(), kCloseCues);
  // The full design check after Retry, so nothing from the played game (pieces, texts, timers,
  // captions) survives the reload.
  expectDesignState(s.f());
  EXPECT_EQ(s.f().Label3.caption(), "出番がきたぜ");
  EXPECT_EQ(s.window.MyPath, "/somewhere/");
  EXPECT_EQ(s.window.HitoStep, 5);
  EXPECT_EQ(s.window.SigaiStep, 11);

  // The entry starts over from the design place.
  s.advance(40);
  // One entry tick from the design place 9390,6450 moves 100 left and 70 up, the same step that
  // takes 4290,2880 to 4190,2810 at arrival.
  EXPECT_EQ(s.f().def.left, 9290);
  EXPECT_EQ(s.f().def.top, 6380);
}

TEST(Services, RandomChoiceStaysBelowN) {
  // A source that returns one set value, to probe chooseOneOf at the edges of the draw's range.
  struct Fixed : platform::RandomSource {
    float value;
    float draw() override { return value; }
  } source;
  const float largest = std::nextafter(1.0f, 0.0f);
  // The draws 0 and the largest float below 1 give 0 and n-1 for n of 4, 5 and 500, so a real draw
  // never yields n.
  const std::tuple<float, int, int> cases[] = {{0.0f, 5, 0},    {largest, 5, 4}, {0.0f, 4, 0},
                                               {largest, 4, 3}, {0.0f, 500, 0},  {largest, 500, 499}};
  for (const auto& [draw, n, expected] : cases) {
    source.value = draw;
    EXPECT_EQ(platform::chooseOneOf(source, n), expected) << draw << " of " << n;
  }
}

// Every text the game writes and reads: the counts, the piece indices and
// the seconds.
TEST(Services, TheGamesNumbersGoThroughTextAndBack) {
  // Covers every value the countdown shows, from 60 down to 0, both ways.
  for (int n = 0; n <= 60; ++n) {
    const std::string text = platform::textFromNumber(n);
    EXPECT_EQ(text, std::to_string(n));
    EXPECT_EQ(platform::numberFromText(text), n) << text;
  }
  // The countdown's own step: read "60", take one, write "59".
  EXPECT_EQ(platform::textFromNumber(platform::numberFromText("60") - 1), "59");
  // The file name is wrapped in double quotes and joined to the verb by one space.
  EXPECT_EQ(platform::soundCommand("play", "tavrelgame1.mid"), "play \"tavrelgame1.mid\"");
}

// Text with no leading decimal number reads as 0, the same as "0" itself, so a caller cannot tell
// a failed read from a zero.
TEST(Services, NumberFromTextReadsOnlyADecimalNumberAtTheStart) {
  // clang-format off
  const std::pair<const char*, double> reads[] = {
      // No decimal number at the start.
      {"", 0}, {" ", 0}, {"abc", 0}, {"x12", 0}, {"0x1A", 0},
      {"inf", 0}, {"-inf", 0}, {"INF", 0}, {"infinity", 0}, {"nan", 0},
      {"+", 0}, {"-", 0}, {".", 0}, {"-.", 0}, {"+-3", 0}, {"-+3", 0}, {"--3", 0}, {"- 3", 0},
      // Blanks, one sign, digits with an optional fraction; the rest is ignored.
      {"007", 7}, {" 12x", 12}, {"\t7", 7}, {"12 34", 12}, {"-3", -3}, {"+3", 3}, {" -2.5", -2.5},
      {".5", 0.5}, {"-.5", -0.5}, {"5.", 5}, {"1.5.3", 1.5}, {"100000", 100000},
      // No exponent.
      {"1e5", 1},
  };
  // clang-format on
  for (const auto& [text, value] : reads) EXPECT_EQ(platform::numberFromText(text), value) << text;
}

// 1e21 is written out in full and 1e-6 as 0.000001, while 1.5e-7 keeps an exponent, so the switch
// lies below a millionth.
TEST(Services, TextFromNumberWritesDigitsWithoutAnExponent) {
  // clang-format off
  const std::pair<double, const char*> writes[] = {
      {0, "0"}, {59, "59"}, {100000, "100000"}, {1e21, "1000000000000000000000"}, {-3, "-3"},
      {-100000, "-100000"}, {2.5, "2.5"}, {0.1, "0.1"}, {-0.25, "-0.25"}, {1e-6, "0.000001"},
      // Only a fraction below a millionth keeps an exponent.
      {1.5e-7, "1.5e-07"},
  };
  // clang-format on
  for (const auto& [value, text] : writes) EXPECT_EQ(platform::textFromNumber(value), text) << text;
}

}  // namespace

// A piece's launch and its flight: straight up, caught by the monster or
// landed in the hole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

using test::Scenario;
using Cues = std::vector<std::string>;
using test::kPlayLanded;

// Started on arrival with the monster out of every column.
struct Flight : ::testing::Test {
  // Each test gets a fresh scenario. SetUp asserts that the start click was taken, then drops the
  // arrival and start cues, so a later takeCues holds only flight cues.
  Scenario s;
  void SetUp() override {
    ASSERT_TRUE(s.startClear());
    s.takeCues();
  }
  // Only the piece at index flying may be enabled; the streamed index names any piece that fails.
  void expectOnlyEnabled(std::size_t flying) {
    for (std::size_t i = 0; i < s.f().tav.size(); ++i) EXPECT_EQ(s.f().tav[i].enabled, i == flying) << i;
  }
  void expectAllEnabled() {
    for (const auto& piece : s.f().tav) EXPECT_TRUE(piece.enabled) << piece.index();
  }
};

// A flight climbs 100 twips per 30 ms tick from launchTop until it lands on landingTick at
// landedTop.
struct LengthCase {
  std::size_t piece;
  int landingTick;
  form::Twips launchTop, landedTop;
};

TEST(FlightLength, BackRowLandsOnTheFiftyEighthTickFrontRowOnTheSixtySixth) {
  // The back row starts at 7980: it stands at 2280 after tick 57, still below the goal line at
  // 2265, and reaches 2180 on tick 58. The front row starts at 8790: 2290 after tick 65, 2190 on
  // tick 66.
  const LengthCase cases[] = {{1, 58, 7980, 2180}, {3, 58, 7980, 2180}, {6, 58, 7980, 2180}, {0, 66, 8790, 2190},
                              {2, 66, 8790, 2190}, {4, 66, 8790, 2190}, {5, 66, 8790, 2190}};
  for (const auto& c : cases) {
    Scenario s;
    s.startClear();
    s.takeCues();
    auto& piece = s.f().tav[c.piece];
    const form::Twips left = piece.left;
    bool hiddenAtCue = false;
    std::string landedAtCue;
    // When the cue is sent, this records whether the piece is already hidden and what Text2 shows.
    s.sound.onSend = [&](const std::string&) {
      hiddenAtCue = !piece.visible;
      landedAtCue = s.f().Text2.text();
    };
    ASSERT_TRUE(s.click(piece)) << c.piece;
    EXPECT_EQ(s.f().Text1.text(), std::to_string(c.piece));
    // These are all the ticks but the last: the piece is still shown and uncounted, sele is
    // running and no cue has gone out.
    s.advance(30 * (c.landingTick - 1));
    EXPECT_TRUE(piece.visible) << c.piece;
    EXPECT_EQ(piece.top, c.launchTop - 100 * (c.landingTick - 1)) << c.piece;
    EXPECT_EQ(s.f().Text2.text(), "0") << c.piece;
    EXPECT_TRUE(s.f().sele.enabled()) << c.piece;
    EXPECT_TRUE(s.takeCues().empty()) << c.piece;

    // The last tick hides the piece at landedTop in its own column, takes Text2 from 0 to 1 and
    // sends one landing cue.
    s.advance(30);
    EXPECT_FALSE(piece.visible) << c.piece;
    EXPECT_EQ(piece.top, c.landedTop) << c.piece;
    EXPECT_EQ(piece.left, left) << c.piece;
    EXPECT_EQ(s.f().Text2.text(), "1") << c.piece;
    EXPECT_EQ(s.f().Text4.text(), "0") << c.piece;
    EXPECT_EQ(s.takeCues(), Cues{kPlayLanded}) << c.piece;
    // The sound goes out after the piece is hidden and before it is counted.
    EXPECT_TRUE(hiddenAtCue) << c.piece;
    EXPECT_EQ(landedAtCue, "0") << c.piece;
    EXPECT_FALSE(s.f().sele.enabled()) << c.piece;
    EXPECT_EQ(s.f().Text1.text(), std::to_string(c.piece));
  }
}

struct GoalCase {
  form::Twips top;
  int ticks;
  form::Twips landedTop;
};

// A top on the goal line (2265) is not moved and lands in that tick.
TEST(FlightLength, GoalLineIsReachedInclusively) {
  // Traced: 2366 moves to 2266, still below the line, then to 2166 on tick two. 2266 and 2365
  // reach or cross the line on their one move. 2200 is already past it and stays put.
  const GoalCase cases[] = {{2265, 1, 2265}, {2200, 1, 2200}, {2266, 1, 2166}, {2365, 1, 2265}, {2366, 2, 2166}};
  for (const auto& c : cases) {
    Scenario s;
    s.startClear();
    s.takeCues();
    s.f().tav[4].top = c.top;
    EXPECT_EQ(s.fly(4), c.ticks) << c.top;
    EXPECT_EQ(s.f().tav[4].top, c.landedTop) << c.top;
    EXPECT_FALSE(s.f().tav[4].visible) << c.top;
    EXPECT_EQ(s.f().Text2.text(), "1") << c.top;
    EXPECT_EQ(s.takeCues(), Cues{kPlayLanded}) << c.top;
  }
}

struct CatchCase {
  const char* name;
  form::Twips defLeft, defTop;
  bool caught;
};

// Piece 3 (4965, 7980; 795 square) after its first tick stands at top 7880;
// the monster is 2115 by 1665.
TEST_F(Flight, TouchingIsACatchOneTwipApartIsNot) {
  // Piece 3 spans 4965 to 5760 across and 7880 to 8675 down. A monster at left 2850 plus 2115
  // reaches 4965, and one at top 6215 plus 1665 reaches 7880, so edges that meet count as a catch.
  const CatchCase cases[] = {
      {"its right edge on the monster's left edge", 5760, 7000, true},
      {"its left edge on the monster's right edge", 2850, 7000, true},
      {"its bottom edge on the monster's top edge", 4190, 8675, true},
      {"its top edge on the monster's bottom edge", 4190, 6215, true},
      {"top right corner on bottom left corner", 5760, 6215, true},
      {"top left corner on bottom right corner", 2850, 6215, true},
      {"bottom right corner on top left corner", 5760, 8675, true},
      {"bottom left corner on top right corner", 2850, 8675, true},
      {"covering the piece at rest", 4190, 7500, true},
      {"one twip right", 5761, 7000, false},
      {"one twip left", 2849, 7000, false},
      {"one twip below", 4190, 8676, false},
      {"one twip above", 4190, 6214, false},
      {"one twip off a corner across", 5761, 6215, false},
      {"one twip off a corner down", 5760, 6214, false},
  };
  for (const auto& c : cases) {
    // Each case builds its own scenario so the monster stands where the case puts it.
    // parkAntagonist turns fuT off and sets def's position.
    Scenario g;
    g.arrive();
    g.click(g.f().st);
    g.parkAntagonist(c.defLeft, c.defTop);
    g.takeCues();
    auto& piece = g.f().tav[3];
    ASSERT_TRUE(g.click(piece)) << c.name;
    g.advance(30);
    EXPECT_EQ(piece.top, 7880) << c.name;
    // A catch hides the piece, adds one to Text4 and stops sele. There is no landing, no cue and
    // no tav2 picture, and every piece is enabled again.
    EXPECT_EQ(!piece.visible, c.caught) << c.name;
    EXPECT_EQ(g.f().Text4.text(), c.caught ? "1" : "0") << c.name;
    EXPECT_EQ(g.f().sele.enabled(), !c.caught) << c.name;
    EXPECT_EQ(g.f().Text2.text(), "0") << c.name;
    EXPECT_TRUE(g.takeCues().empty()) << c.name;
    for (const auto& slot : g.f().tav2) EXPECT_TRUE(slot.picture.empty()) << c.name;
    if (c.caught) {
      for (const auto& other : g.f().tav) EXPECT_TRUE(other.enabled) << c.name;
    }
  }
}

TEST_F(Flight, CatchComesBeforeLandingInOneTick) {
  s.parkAntagonist(4190, 600);  // its bottom edge on the goal line
  // Monster top 600 plus height 1665 gives a bottom of 2265. One move from 2365 to 2265 both
  // touches the monster and reaches the line, and the catch wins.
  s.f().tav[3].top = 2365;
  EXPECT_EQ(s.fly(3), 1);
  EXPECT_EQ(s.f().tav[3].top, 2265);
  EXPECT_EQ(s.f().Text4.text(), "1");
  EXPECT_EQ(s.f().Text2.text(), "0");
  EXPECT_TRUE(s.takeCues().empty());
}

TEST_F(Flight, OnePieceFliesAtATimeAndAgainClickingItChangesNothing) {
  auto& f = s.f();
  ASSERT_TRUE(s.click(f.tav[1]));
  expectOnlyEnabled(1);
  s.advance(315);  // ten ticks and half of the next interval
  EXPECT_EQ(f.tav[1].top, 6980);
  // While piece 1 flies, no other piece takes a click.
  for (std::size_t i : {0u, 2u, 3u, 4u, 5u, 6u}) {
    EXPECT_FALSE(s.click(f.tav[i])) << i;
  }
  EXPECT_EQ(f.Text1.text(), "1");
  ASSERT_TRUE(s.click(f.tav[1]));
  EXPECT_EQ(f.Text1.text(), "1");
  expectOnlyEnabled(1);
  EXPECT_EQ(f.tav[1].top, 6980);
  // Still on the schedule of the first click: neither restarted nor sped up.
  s.advance(57 * 30 - 315);
  // 57 ticks after launch: 7980 - 5700 = 2280, one short of the line.
  EXPECT_TRUE(f.tav[1].visible);
  EXPECT_EQ(f.tav[1].top, 2280);
  s.advance(30);
  EXPECT_FALSE(f.tav[1].visible);
  EXPECT_EQ(f.Text2.text(), "1");
  expectAllEnabled();

  // A spent piece stays out of play; the others can fly again.
  EXPECT_FALSE(s.click(f.tav[1]));
  // Piece 1 is enabled but hidden, so the click above is not taken. Piece 0 flies its full
  // front-row 66 ticks.
  EXPECT_EQ(s.fly(0), 66);
  expectAllEnabled();
  EXPECT_EQ(f.Text1.text(), "0");
}

TEST_F(Flight, AfterACatchAllSevenAreEnabledAgain) {
  auto& f = s.f();
  // With the monster's bottom at 4665 in piece 2's column, 4690 after 41 ticks is clear and 4590
  // after 42 is inside it.
  s.parkAntagonist(f.tav[2].left, 3000);
  ASSERT_TRUE(s.click(f.tav[2]));
  expectOnlyEnabled(2);
  EXPECT_FALSE(s.click(f.tav[0]));
  s.advance(41 * 30);
  EXPECT_TRUE(f.tav[2].visible);
  s.advance(30);
  EXPECT_FALSE(f.tav[2].visible);
  EXPECT_EQ(f.tav[2].top, 4590);
  EXPECT_EQ(f.Text4.text(), "1");
  EXPECT_FALSE(f.sele.enabled());
  expectAllEnabled();
}

// The minute does not stop a flight: the hidden piece rises on and is counted.
TEST_F(Flight, FlightOutlivesTheEndOfTheGame) {
  auto& f = s.f();
  // The piece launches at 59000. At 60000 the game has ended and re shows, yet sele still runs: 33
  // ticks leave the hidden piece at 5490.
  const std::int64_t started = s.clock.now();
  s.advance(59000);
  ASSERT_TRUE(s.click(f.tav[0]));
  s.advance(1000);
  ASSERT_TRUE(f.re.visible);
  EXPECT_FALSE(f.tav[0].visible);
  EXPECT_TRUE(f.sele.enabled());
  EXPECT_EQ(f.tav[0].top, 8790 - 33 * 100);
  EXPECT_EQ(s.clock.now(), started + 60000);
  s.takeCues();

  s.advance(33 * 30 - 10);  // the 66th tick comes at 59000 + 1980
  // The late landing still counts, fills tav2 slot 0 and sends the cue. Afterwards every piece is
  // enabled but hidden, so none takes a click.
  EXPECT_EQ(f.tav[0].top, 2190);
  EXPECT_EQ(f.Text2.text(), "1");
  EXPECT_EQ(f.tav2[0].picture, game::pictures::piece);
  EXPECT_EQ(s.takeCues(), Cues{kPlayLanded});
  EXPECT_FALSE(f.sele.enabled());
  for (const auto& piece : f.tav) {
    EXPECT_TRUE(piece.enabled);
    EXPECT_FALSE(piece.visible);
    EXPECT_FALSE(s.click(piece));
  }
}

TEST_F(Flight, HiddenPieceCanStillBeCaughtAfterTheMinute) {
  auto& f = s.f();
  s.advance(59000);
  s.parkAntagonist(f.tav[0].left, 3000);
  ASSERT_TRUE(s.click(f.tav[0]));
  s.advance(1000);
  ASSERT_FALSE(f.tav[0].visible);
  s.takeCues();
  // With the monster's bottom at 4665 in piece 0's column, the catch comes on tick 42, 1260 ms
  // after launch.
  s.advance(42 * 30 - 1000);
  EXPECT_EQ(f.tav[0].top, 4590);
  EXPECT_EQ(f.Text4.text(), "1");
  EXPECT_EQ(f.Text2.text(), "0");
  EXPECT_FALSE(f.sele.enabled());
  EXPECT_TRUE(s.takeCues().empty());
}

TEST_F(Flight, RetryEndsAFlightThatOutlivedTheGame) {
  s.advance(59000);
  ASSERT_TRUE(s.click(s.f().tav[0]));
  s.advance(1000);
  // Clicking re mid-flight turns sele off and puts piece 0 back at 8790. The old flight had under
  // a second left, so three seconds would show any count or cue it still made.
  ASSERT_TRUE(s.click(s.f().re));
  s.takeCues();
  EXPECT_FALSE(s.f().sele.enabled());
  EXPECT_EQ(s.f().tav[0].top, 8790);
  s.advance(3000);
  EXPECT_EQ(s.f().Text2.text(), "0");
  EXPECT_EQ(s.f().Text4.text(), "0");
  EXPECT_TRUE(s.takeCues().empty());
}

}  // namespace

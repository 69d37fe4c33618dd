// Start, the seconds countdown and the minute that ends the game, and the
// end of a game with its loss display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using test::Scenario;
using Cues = std::vector<std::string>;

using test::kCloseTune;
using test::kPlayLanded;
using test::kPlayLose;
using test::kPlayTune;

// A game started a little after the arrival, the monster kept away so that
// no wander tick takes a draw: every draw then goes to the taunts.
struct Game : ::testing::Test {
  Scenario s;
  std::int64_t started = 0;

  void SetUp() override {
    s.arrive();
    s.keepAntagonistAway();
    s.advance(777);
    ASSERT_TRUE(s.click(s.f().st));
    started = s.clock.now();
    s.takeCues();
  }
  void advanceTo(std::int64_t sinceStart) { s.advance(started + sinceStart - s.clock.now()); }
};

TEST(Start, NothingCountsBeforeStart) {
  Scenario s;
  s.arrive();
  s.advance(10000);
  EXPECT_EQ(s.f().cou.caption(), "60");
  EXPECT_TRUE(s.f().cou.visible);
  EXPECT_FALSE(s.f().gamecou.enabled());
  EXPECT_FALSE(s.f().gametime.enabled());
  EXPECT_TRUE(s.takeCues().empty());
}

TEST(Start, StartsTheClockAndTheTuneBeforeThePiecesAppear) {
  Scenario s;
  s.arrive();
  auto& f = s.f();
  bool clockRunning = false;
  bool anyPieceShown = true;
  bool startShown = false;
  s.sound.onSend = [&](const std::string&) {
    clockRunning = f.gamecou.enabled() && f.gametime.enabled();
    anyPieceShown = std::any_of(f.tav.begin(), f.tav.end(), [](const auto& p) { return p.visible; });
    startShown = f.st.visible;
  };
  ASSERT_TRUE(s.click(f.st));
  EXPECT_EQ(s.takeCues(), Cues{kPlayTune});
  EXPECT_TRUE(clockRunning);
  EXPECT_FALSE(anyPieceShown);
  EXPECT_TRUE(startShown);

  for (const auto& piece : f.tav) {
    EXPECT_TRUE(piece.visible);
    EXPECT_TRUE(piece.enabled);
  }
  EXPECT_FALSE(f.st.visible);
  // Start works once a load.
  EXPECT_FALSE(s.click(f.st));
  EXPECT_TRUE(s.takeCues().empty());
}

TEST_F(Game, CountsDownFromSixtyToZeroAndNoFurther) {
  // Stopping the minute lets the countdown tick past it.
  s.f().gametime.setEnabled(false);
  s.advance(999);
  EXPECT_EQ(s.f().cou.caption(), "60");
  s.advance(1);
  EXPECT_EQ(s.f().cou.caption(), "59");
  for (int second = 2; second <= 61; ++second) {
    s.advance(1000);
    EXPECT_EQ(s.f().cou.caption(), std::to_string(std::max(60 - second, 0))) << second;
  }
  EXPECT_TRUE(s.f().cou.visible);
  EXPECT_TRUE(s.f().gamecou.enabled());
}

TEST_F(Game, MinuteEndsTheGameWithTheLossDisplay) {
  auto& f = s.f();
  advanceTo(59999);
  EXPECT_EQ(f.cou.caption(), "1");
  EXPECT_TRUE(f.cou.visible);
  EXPECT_FALSE(f.re.visible);
  EXPECT_TRUE(s.takeCues().empty());

  s.random.script = {0.0f};
  std::vector<bool> piecesShownAtClose;
  s.sound.onSend = [&](const std::string& cue) {
    if (cue == kCloseTune) {
      for (const auto& piece : f.tav) piecesShownAtClose.push_back(piece.visible);
    }
  };
  advanceTo(60000);
  EXPECT_EQ(s.takeCues(), (Cues{kCloseTune, kPlayLose}));
  EXPECT_EQ(piecesShownAtClose, std::vector<bool>(7, false));
  // The countdown's last tick comes first at this instant, then the minute hides it.
  EXPECT_EQ(f.cou.caption(), "0");
  EXPECT_FALSE(f.cou.visible);
  EXPECT_TRUE(f.re.visible);
  EXPECT_TRUE(f.Command1.visible);
  for (const auto& piece : f.tav) {
    EXPECT_FALSE(piece.visible);
    EXPECT_FALSE(s.click(piece));
  }
  EXPECT_TRUE(f.Label2.visible);
  EXPECT_EQ(f.Label2.foreColor, test::kRed);
  EXPECT_EQ(f.Label2.caption(), "いい調子だぜ！");
  EXPECT_TRUE(f.Label1[0].visible);
  EXPECT_FALSE(f.tav2T.enabled());
  EXPECT_FALSE(f.gamecou.enabled());
  // The minute and the wandering go on.
  EXPECT_TRUE(f.gametime.enabled());
  EXPECT_TRUE(f.fuT.enabled());
}

TEST_F(Game, EveryFurtherMinuteRepeatsTheLoss) {
  auto& f = s.f();
  s.random.script = {0.0f};
  advanceTo(60000);
  s.takeCues();
  const std::pair<float, const char*> minutes[] = {{0.8f, "簡単にはいかないよ！"}, {0.4f, "もっかいかな？"}};
  std::int64_t minute = 60000;
  for (const auto& [draw, taunt] : minutes) {
    minute += 60000;
    advanceTo(minute - 1);
    EXPECT_TRUE(s.takeCues().empty()) << minute;
    s.random.script = {draw};
    advanceTo(minute);
    EXPECT_EQ(s.takeCues(), (Cues{kCloseTune, kPlayLose})) << minute;
    EXPECT_EQ(f.Label2.caption(), taunt) << minute;
    EXPECT_TRUE(f.Label2.visible) << minute;
    EXPECT_EQ(f.Label2.foreColor, test::kRed) << minute;
    EXPECT_FALSE(f.cou.visible) << minute;
    EXPECT_FALSE(f.gamecou.enabled()) << minute;
    EXPECT_TRUE(f.re.visible) << minute;
  }
}

TEST_F(Game, EachTauntCanAppear) {
  const std::pair<float, const char*> cases[] = {{0.0f, "いい調子だぜ！"},
                                                 {0.2f, "いつでもおいで！"},
                                                 {0.4f, "もっかいかな？"},
                                                 {0.6f, "この動きについてこれるかな"},
                                                 {std::nextafter(1.0f, 0.0f), "簡単にはいかないよ！"}};
  std::int64_t minute = 0;
  for (const auto& [draw, taunt] : cases) {
    minute += 60000;
    advanceTo(minute - 1);
    s.random.script = {draw};
    const int draws = s.random.draws;
    advanceTo(minute);
    EXPECT_EQ(s.f().Label2.caption(), taunt) << draw;
    EXPECT_EQ(s.random.draws, draws + 1) << draw;
  }
}

// A draw of 1, which no real draw gives, picks no taunt: the caption stays as
// it was, and the rest of the end goes on.
TEST_F(Game, ADrawOutsideTheTauntsLeavesTheCaption) {
  auto& f = s.f();
  const std::string before = f.Label2.caption();
  s.random.script = {1.0f};
  EXPECT_NO_THROW(advanceTo(60000));
  EXPECT_EQ(s.takeCues(), (Cues{kCloseTune, kPlayLose}));
  EXPECT_EQ(f.Label2.caption(), before);
  EXPECT_TRUE(f.Label2.visible);
  EXPECT_EQ(f.Label2.foreColor, test::kRed);
  EXPECT_FALSE(f.gamecou.enabled());
  EXPECT_TRUE(f.re.visible);
}

// Lost by spent pieces 35 seconds in: the seconds freeze at 25 and stay in
// sight until the minute hides them and ends the game once more.
TEST_F(Game, LossBySpentPiecesFreezesTheSecondsUntilTheMinute) {
  auto& f = s.f();
  for (std::size_t piece : {0u, 2u, 4u, 5u, 6u}) {
    s.parkAntagonist(f.tav[piece].left, 3000);
    ASSERT_GT(s.fly(piece), 0);
  }
  s.parkAntagonist(4190, 1000000);
  ASSERT_EQ(s.fly(1), 58);
  EXPECT_EQ(s.takeCues(), Cues{kPlayLanded});

  advanceTo(34000);
  ASSERT_EQ(f.cou.caption(), "26");
  ASSERT_EQ(s.fly(3), 58);
  EXPECT_EQ(f.Text4.text(), "5");
  EXPECT_EQ(f.Text2.text(), "2");
  EXPECT_EQ(s.takeCues(), (Cues{kPlayLanded, kCloseTune, kPlayLose}));
  EXPECT_EQ(f.cou.caption(), "25");
  EXPECT_TRUE(f.cou.visible);
  EXPECT_FALSE(f.gamecou.enabled());

  advanceTo(59999);
  EXPECT_EQ(f.cou.caption(), "25");
  EXPECT_TRUE(f.cou.visible);
  EXPECT_TRUE(s.takeCues().empty());
  advanceTo(60000);
  EXPECT_FALSE(f.cou.visible);
  EXPECT_EQ(f.cou.caption(), "25");
  EXPECT_EQ(s.takeCues(), (Cues{kCloseTune, kPlayLose}));
}

TEST_F(Game, RetryBringsBackAStoppedClock) {
  advanceTo(60000);
  ASSERT_TRUE(s.click(s.f().re));
  auto& f = s.f();
  EXPECT_EQ(f.cou.caption(), "60");
  EXPECT_TRUE(f.cou.visible);
  EXPECT_FALSE(f.gamecou.enabled());
  EXPECT_FALSE(f.gametime.enabled());
  s.takeCues();
  // The old minute is gone with the old load: nothing ends at two minutes.
  advanceTo(125000);
  EXPECT_EQ(f.cou.caption(), "60");
  EXPECT_TRUE(s.takeCues().empty());
  EXPECT_FALSE(f.re.visible);
}

}  // namespace

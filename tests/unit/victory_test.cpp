// After a win: the slots and the hole sink, the hole shrinks away, and the
// closing scene of sun, rays and people plays on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using test::Scenario;

using test::ray;
using test::shownOf;

// Starts a game on arrival and lands pieces 1, 3 and 6: the win comes on the
// third landing's tick.
std::int64_t winGame(Scenario& s) {
  s.startClear();
  for (std::size_t piece : {1u, 3u, 6u}) s.fly(piece);
  return s.clock.now();
}

// The sinking takes 4.7 s and the shrinking 4.6 s: the scene starts 9.3 s
// after the win.
constexpr std::int64_t kSinking = 4700;
constexpr std::int64_t kScene = 9300;

struct Victory : ::testing::Test {
  Scenario s;
  std::int64_t won = 0;
  void SetUp() override {
    won = winGame(s);
    ASSERT_TRUE(s.f().tav2T.enabled());
  }
  void advanceTo(std::int64_t sinceWin) { s.advance(won + sinceWin - s.clock.now()); }
};

TEST_F(Victory, SlotsAndHoleSinkFortySixTimesThenTheHoleTakesOver) {
  auto& f = s.f();
  advanceTo(45 * 100);
  for (const auto& slot : f.tav2) EXPECT_EQ(slot.top, 2970);
  EXPECT_EQ(f.ho.top, 2250);
  advanceTo(46 * 100);
  for (const auto& slot : f.tav2) EXPECT_EQ(slot.top, 3020);
  EXPECT_EQ(f.ho.top, 2300);
  EXPECT_TRUE(f.tav2T.enabled());
  EXPECT_FALSE(f.hole.enabled());

  advanceTo(47 * 100);
  EXPECT_FALSE(f.tav2T.enabled());
  EXPECT_TRUE(f.hole.enabled());
  for (const auto& slot : f.tav2) EXPECT_EQ(slot.top, 3020);
  EXPECT_EQ(f.tav2[0].left, 3638);
  EXPECT_EQ(f.tav2[2].left, 6068);
  EXPECT_EQ(f.ho.top, 2300);
  EXPECT_EQ(f.ho.left, 2423);
  EXPECT_EQ(f.ho.width, 5865);
  EXPECT_EQ(f.ho.height, 2265);
}

TEST_F(Victory, ASlotOnTheMarkHasArrived) {
  auto& f = s.f();
  advanceTo(1000);
  for (auto& slot : f.tav2) slot.top = 3000;
  const form::Twips holeTop = f.ho.top;
  advanceTo(1100);
  EXPECT_FALSE(f.tav2T.enabled());
  EXPECT_TRUE(f.hole.enabled());
  EXPECT_EQ(f.tav2[0].top, 3000);
  EXPECT_EQ(f.ho.top, holeTop);
}

TEST_F(Victory, HoleShrinksAboutItsCentreAndThenTheSceneStarts) {
  auto& f = s.f();
  advanceTo(kSinking + 45 * 100);
  EXPECT_EQ(f.ho.height, 15);
  EXPECT_EQ(f.ho.top, 3425);
  EXPECT_EQ(f.ho.width, 1365);
  EXPECT_EQ(f.ho.left, 4673);
  EXPECT_FALSE(f.sun.visible);
  EXPECT_FALSE(f.Label4.visible);
  EXPECT_FALSE(f.sigaiT.enabled());
  EXPECT_FALSE(f.hitoT.enabled());

  advanceTo(kSinking + 46 * 100);
  EXPECT_EQ(f.ho.height, 0);
  EXPECT_EQ(f.ho.top, 3425);
  EXPECT_EQ(f.ho.width, 1265);
  EXPECT_EQ(f.ho.left, 4723);
  EXPECT_TRUE(f.sun.visible);
  EXPECT_TRUE(f.Label4.visible);
  EXPECT_TRUE(f.sigaiT.enabled());
  EXPECT_TRUE(f.hitoT.enabled());

  advanceTo(kSinking + 58 * 100);
  EXPECT_EQ(f.ho.width, 65);
  EXPECT_EQ(f.ho.left, 5323);
  advanceTo(kSinking + 59 * 100);
  EXPECT_EQ(f.ho.width, 0);
  EXPECT_EQ(f.ho.left, 5323);

  advanceTo(kSinking + 80 * 100);
  EXPECT_EQ(f.ho.width, 0);
  EXPECT_EQ(f.ho.height, 0);
  EXPECT_EQ(f.ho.left, 5323);
  EXPECT_EQ(f.ho.top, 3425);
  EXPECT_TRUE(f.hole.enabled());
}

struct ShrinkCase {
  form::Twips width, height;
  form::Twips expectedWidth, expectedLeft, expectedHeight, expectedTop;
  bool sceneStarts;
};

// At the start of the shrinking the hole stands at (2423, 2300).
TEST(Shrinking, SizesAtTheirThresholds) {
  const ShrinkCase cases[] = {
      {100, 50, 0, 2423, 0, 2300, true},
      {101, 51, 1, 2473, 1, 2325, false},
      {0, 0, 0, 2423, 0, 2300, true},
  };
  for (const auto& c : cases) {
    Scenario s;
    const std::int64_t won = winGame(s);
    s.advance(won + kSinking - s.clock.now());
    auto& f = s.f();
    ASSERT_TRUE(f.hole.enabled());
    f.ho.width = c.width;
    f.ho.height = c.height;
    s.advance(100);
    EXPECT_EQ(f.ho.width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(f.ho.left, c.expectedLeft) << c.width << "x" << c.height;
    EXPECT_EQ(f.ho.height, c.expectedHeight) << c.width << "x" << c.height;
    EXPECT_EQ(f.ho.top, c.expectedTop) << c.width << "x" << c.height;
    EXPECT_EQ(f.sun.visible, c.sceneStarts) << c.width << "x" << c.height;
    EXPECT_EQ(f.Label4.visible, c.sceneStarts) << c.width << "x" << c.height;
    EXPECT_EQ(f.sigaiT.enabled(), c.sceneStarts) << c.width << "x" << c.height;
    EXPECT_EQ(f.hitoT.enabled(), c.sceneStarts) << c.width << "x" << c.height;
  }
}

// The hole enables both animations again every 100 ms; they keep ticking
// every 300 ms and 1500 ms from when they were first enabled.
TEST_F(Victory, RaysAndPeopleRunOnTheirOwnBeat) {
  auto& f = s.f();
  advanceTo(kScene + 299);
  EXPECT_TRUE(shownOf(f.sigai).empty());
  EXPECT_TRUE(shownOf(f.hito).empty());
  for (int tick = 1; tick <= 30; ++tick) {
    advanceTo(kScene + 300 * tick);
    EXPECT_EQ(shownOf(f.sigai), ray(static_cast<std::size_t>((tick - 1) % 6))) << "ray tick " << tick;
    const int people = tick / 5;
    if (people == 0) {
      EXPECT_TRUE(shownOf(f.hito).empty()) << "ray tick " << tick;
    } else {
      EXPECT_EQ(shownOf(f.hito), std::vector<std::size_t>{static_cast<std::size_t>((people - 1) % 4)})
          << "ray tick " << tick;
    }
  }
  EXPECT_EQ(s.window.SigaiStep, 30);
  EXPECT_EQ(s.window.HitoStep, 6);
  EXPECT_TRUE(f.sun.visible);
  EXPECT_TRUE(f.Label4.visible);
}

// The frame counters belong to the window object: after Retry a new scene
// goes on from where the last one stopped.
TEST_F(Victory, SceneAfterRetryContinuesFromTheCounters) {
  advanceTo(kScene + 3000);  // ten ray ticks and two people ticks
  ASSERT_EQ(s.window.SigaiStep, 10);
  ASSERT_EQ(s.window.HitoStep, 2);
  ASSERT_TRUE(s.click(s.f().re));

  auto& f = s.f();
  EXPECT_TRUE(shownOf(f.sigai).empty());
  EXPECT_TRUE(shownOf(f.hito).empty());
  EXPECT_FALSE(f.sun.visible);
  EXPECT_FALSE(f.Label4.visible);
  EXPECT_EQ(f.ho.left, 2423);
  EXPECT_EQ(f.ho.top, 0);
  EXPECT_EQ(f.ho.width, 5865);
  EXPECT_EQ(f.ho.height, 2265);
  for (const auto& slot : f.tav2) {
    EXPECT_EQ(slot.top, 720);
    EXPECT_TRUE(slot.picture.empty());
  }
  for (const form::Timer* timer : {&f.tav2T, &f.hole, &f.sigaiT, &f.hitoT}) EXPECT_FALSE(timer->enabled());
  EXPECT_EQ(s.window.SigaiStep, 10);
  EXPECT_EQ(s.window.HitoStep, 2);

  won = winGame(s);
  advanceTo(kScene + 300);
  EXPECT_EQ(shownOf(s.f().sigai), ray(4));
  advanceTo(kScene + 1500);
  EXPECT_EQ(shownOf(s.f().hito), std::vector<std::size_t>{2});
  EXPECT_EQ(s.window.SigaiStep, 15);
  EXPECT_EQ(s.window.HitoStep, 3);
}

// Counters left at 10 rays and 3 people by earlier scenes name the first
// frames of the next one.
TEST(Ending, CountersFromEarlierScenesNameTheFirstFrames) {
  Scenario s;
  s.window.SigaiStep = 10;
  s.window.HitoStep = 3;
  const std::int64_t won = winGame(s);
  s.advance(won + kScene + 300 - s.clock.now());
  EXPECT_EQ(shownOf(s.f().sigai), ray(4));
  s.advance(1200);
  EXPECT_EQ(shownOf(s.f().hito), std::vector<std::size_t>{3});
}

// Near the 32-bit limit the frames go on in their cycle and nothing overflows.
TEST_F(Victory, CountersAtTheLimitKeepTheCycle) {
  s.window.SigaiStep = INT32_MAX - 2;
  s.window.HitoStep = INT32_MAX - 2;
  const std::size_t rays[] = {5, 0, 1, 2, 3, 4, 5, 0};
  for (std::size_t tick = 1; tick <= std::size(rays); ++tick) {
    advanceTo(kScene + 300 * static_cast<std::int64_t>(tick));
    EXPECT_EQ(shownOf(s.f().sigai), ray(rays[tick - 1])) << "ray tick " << tick;
  }
  const std::size_t people[] = {1, 2, 3, 0, 1};
  for (std::size_t tick = 1; tick <= std::size(people); ++tick) {
    advanceTo(kScene + 1500 * static_cast<std::int64_t>(tick));
    EXPECT_EQ(shownOf(s.f().hito), std::vector<std::size_t>{people[tick - 1]}) << "people tick " << tick;
  }
  // Each counter started over just past the limit, at the small value that
  // names the next frame: 2 after the third of 25 ray ticks, 0 after the
  // third of 5 people ticks.
  EXPECT_EQ(s.window.SigaiStep, 2 + 22);
  EXPECT_EQ(s.window.HitoStep, 0 + 2);
}

// The minute's EndGame comes again in the middle of the sinking and during
// the scene; neither changes the course of the ending.
TEST(Ending, FurtherEndGamesLeaveTheEndingsCourse) {
  Scenario s;
  s.startClear();
  const std::int64_t started = s.clock.now();
  s.fly(1);
  s.fly(3);
  s.advance(started + 56500 - s.clock.now());
  s.fly(6);
  const std::int64_t won = s.clock.now();
  ASSERT_EQ(won, started + 56500 + 58 * 30);
  auto& f = s.f();
  ASSERT_TRUE(f.tav2T.enabled());
  s.takeCues();

  s.advance(started + 60000 - s.clock.now());
  EXPECT_EQ(s.takeCues(), (std::vector<std::string>{test::kCloseTune, test::kPlayVictory}));
  EXPECT_FALSE(f.cou.visible);
  // Still on the schedule that the win set: the 46th move at 4600 ms.
  s.advance(won + 4600 - s.clock.now());
  EXPECT_EQ(f.tav2[0].top, 3020);
  EXPECT_TRUE(f.tav2T.enabled());
  s.advance(100);
  EXPECT_FALSE(f.tav2T.enabled());
  EXPECT_TRUE(f.hole.enabled());

  // The second minute re-enables the sinking: it hands over at once, and the
  // scene goes on undisturbed.
  s.advance(started + 120000 - s.clock.now());
  EXPECT_TRUE(f.tav2T.enabled());
  s.advance(100);
  EXPECT_FALSE(f.tav2T.enabled());
  EXPECT_EQ(f.tav2[0].top, 3020);
  EXPECT_EQ(f.ho.width, 0);
  EXPECT_EQ(f.ho.height, 0);
  EXPECT_EQ(f.ho.left, 5323);
  EXPECT_EQ(f.ho.top, 3425);
  const std::int64_t scene = won + kScene;
  EXPECT_EQ(s.window.SigaiStep, (s.clock.now() - scene) / 300);
  EXPECT_EQ(s.window.HitoStep, (s.clock.now() - scene) / 1500);
}

// A whole game on virtual time, from the load to a minute of closing scene.
TEST(Ending, WholeWonGameGoesOnIntoAMinuteOfClosingScene) {
  Scenario s;
  const std::int64_t won = winGame(s);
  auto& f = s.f();
  EXPECT_EQ(f.def.left, 4190);
  // The exit from 4190 takes 66 ticks; the two speech labels go with it.
  s.advance(won + 65 * 50 - s.clock.now());
  EXPECT_TRUE(f.Label2.visible);
  EXPECT_TRUE(f.Label3.visible);
  EXPECT_TRUE(f.futT.enabled());
  s.advance(50);
  EXPECT_FALSE(f.Label2.visible);
  EXPECT_FALSE(f.Label3.visible);
  EXPECT_FALSE(f.futT.enabled());
  EXPECT_EQ(f.def.left, 10790);

  s.advance(won + kScene + 60000 - s.clock.now());
  EXPECT_EQ(s.window.SigaiStep, 200);
  EXPECT_EQ(s.window.HitoStep, 40);
  EXPECT_EQ(shownOf(f.sigai), ray(1));
  EXPECT_EQ(shownOf(f.hito), std::vector<std::size_t>{3});
  EXPECT_TRUE(f.sun.visible);
  EXPECT_TRUE(f.Label4.visible);
  EXPECT_FALSE(f.Label1[0].visible);
}

}  // namespace

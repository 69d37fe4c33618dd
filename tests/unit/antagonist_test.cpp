// The gas monster: its entry, its wandering beneath the hole and its exit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "harness.h"

namespace {

using test::Scenario;

const float kLargestDraw = std::nextafter(1.0f, 0.0f);

TEST(Entry, ArrivesOnTheFiftySecondTickAndOpensTheGame) {
  Scenario s;
  auto& f = s.f();
  s.advance(51 * 40);
  EXPECT_EQ(f.def.left, 4290);
  EXPECT_EQ(f.def.top, 2880);
  EXPECT_TRUE(f.fugT.enabled());
  EXPECT_FALSE(f.fuT.enabled());
  EXPECT_TRUE(f.Label2.visible);
  EXPECT_TRUE(f.Label3.visible);
  // Neither Start nor a piece can be clicked during the entry.
  EXPECT_FALSE(f.st.visible);
  EXPECT_FALSE(s.click(f.st));
  for (const auto& piece : f.tav) {
    EXPECT_FALSE(piece.enabled);
    EXPECT_FALSE(s.click(piece));
  }

  s.advance(40);
  EXPECT_EQ(f.def.left, 4190);
  EXPECT_EQ(f.def.top, 2810);
  EXPECT_FALSE(f.fugT.enabled());
  EXPECT_TRUE(f.fuT.enabled());
  EXPECT_FALSE(f.Label2.visible);
  EXPECT_FALSE(f.Label3.visible);
  EXPECT_TRUE(f.st.visible);
  for (const auto& piece : f.tav) {
    EXPECT_TRUE(piece.enabled);
    EXPECT_FALSE(piece.visible);
    // Armed but hidden until Start: a click on its place launches nothing.
    EXPECT_FALSE(s.click(piece));
  }
  EXPECT_FALSE(f.sele.enabled());
  EXPECT_EQ(f.Text1.text(), "");
}

// The mark is 4283 and counts as arrived; the top plays no part.
TEST(Entry, ALeftEdgeOnTheMarkHasArrivedOneTwipAboveHasNot) {
  const struct {
    form::Twips leftAfterTick;
    bool arrives;
  } cases[] = {{4284, false}, {4283, true}, {4282, true}};
  for (const auto& c : cases) {
    Scenario s;
    s.advance(40);
    s.f().def.left = c.leftAfterTick + 100;  // the next tick moves it 100 to the left
    s.advance(40);
    const auto& f = s.f();
    EXPECT_EQ(f.def.left, c.leftAfterTick);
    EXPECT_EQ(f.fugT.enabled(), !c.arrives) << c.leftAfterTick;
    EXPECT_EQ(f.fuT.enabled(), c.arrives) << c.leftAfterTick;
    EXPECT_EQ(f.st.visible, c.arrives) << c.leftAfterTick;
    EXPECT_EQ(f.Label2.visible, !c.arrives) << c.leftAfterTick;
    for (const auto& piece : f.tav) EXPECT_EQ(piece.enabled, c.arrives) << c.leftAfterTick;
  }
}

struct WanderCase {
  const char* name;
  form::Twips left, top;
  // The places after each tick; each tick of these moves by a bound, so
  // no random draw is taken.
  std::vector<std::pair<form::Twips, form::Twips>> places;
};

TEST(Wandering, BoundsCountWithEqualityAndTheHorizontalOnesGoFirst) {
  const WanderCase cases[] = {
      {"on the left bound", 2423, 3000, {{4423, 3000}}},
      {"on the right bound", 6173, 3000, {{4173, 3000}}},
      {"on the top bound", 4190, 2265, {{4190, 2965}}},
      {"on the bottom bound", 4190, 3675, {{4190, 2975}}},
      {"past the left and top bounds", 2000, 2000, {{4000, 2000}, {4000, 2700}}},
      {"past the right and bottom bounds", 7000, 4000, {{5000, 4000}, {5000, 3300}}},
      {"far above", 4190, 1500, {{4190, 2200}, {4190, 2900}}},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.arrive();
    s.f().def.left = c.left;
    s.f().def.top = c.top;
    const int draws = s.random.draws;
    for (std::size_t i = 0; i < c.places.size(); ++i) {
      s.advance(200);
      EXPECT_EQ(s.f().def.left, c.places[i].first) << c.name << ", tick " << i + 1;
      EXPECT_EQ(s.f().def.top, c.places[i].second) << c.name << ", tick " << i + 1;
    }
    EXPECT_EQ(s.random.draws, draws) << c.name;
  }
}

struct RandomMoveCase {
  form::Twips left, top;
  float directionDraw, stepDraw;
  form::Twips expectedLeft, expectedTop;
};

TEST(Wandering, RandomMoveTakesADirectionThenAStep) {
  const RandomMoveCase cases[] = {
      // Direction 0 to 3 with the smallest step, 700 (so 1200 across).
      {4190, 2810, 0.0f, 0.0f, 5390, 3510},
      {4190, 2810, 0.25f, 0.0f, 2990, 2110},
      {4190, 2810, 0.5f, 0.0f, 5390, 2110},
      {4190, 2810, 0.75f, 0.0f, 2990, 3510},
      {4190, 2810, kLargestDraw, 0.0f, 2990, 3510},
      // The largest step, 1199, and one from the middle, 950.
      {4190, 2810, 0.0f, kLargestDraw, 5889, 4009},
      {4190, 2810, 0.25f, 0.5f, 2740, 1860},
      // Just inside each bound is inside the zone.
      {2424, 2266, 0.0f, 0.0f, 3624, 2966},
      {6172, 3674, 0.25f, 0.0f, 4972, 2974},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.arrive();
    s.f().def.left = c.left;
    s.f().def.top = c.top;
    s.random.script = {c.directionDraw, c.stepDraw};
    const int draws = s.random.draws;
    s.advance(200);
    EXPECT_EQ(s.f().def.left, c.expectedLeft)
        << c.left << "," << c.top << " draws " << c.directionDraw << ", " << c.stepDraw;
    EXPECT_EQ(s.f().def.top, c.expectedTop)
        << c.left << "," << c.top << " draws " << c.directionDraw << ", " << c.stepDraw;
    EXPECT_EQ(s.random.draws, draws + 2);
  }
}

TEST(Wandering, FirstTickAfterArrivalIsARandomMove) {
  Scenario s;
  s.arrive();
  s.random.script = {0.5f, 0.0f};
  s.advance(199);
  EXPECT_EQ(s.f().def.left, 4190);
  s.advance(1);
  EXPECT_EQ(s.f().def.left, 5390);
  EXPECT_EQ(s.f().def.top, 2110);
}

struct MovedMarkCase {
  const char* name;
  std::function<void(game::TavrelForm&)> move;
  form::Twips left, top;
  form::Twips expectedLeft, expectedTop;
};

// The bounds come from the hole, the monster and Text1 as they stand at each tick.
TEST(Wandering, BoundsFollowTheHoleAndTheMarkOfText1) {
  const MovedMarkCase cases[] = {
      {"hole moved right", [](game::TavrelForm& f) { f.ho.left = 3000; }, 2900, 3000, 4900, 3000},
      {"hole narrowed", [](game::TavrelForm& f) { f.ho.width = 5000; }, 5308, 3000, 3308, 3000},
      // Right bound 2308 below the left bound: the left one is tested first.
      {"hole narrower than the monster", [](game::TavrelForm& f) { f.ho.width = 2000; }, 2400, 3000, 4400, 3000},
      {"hole lowered", [](game::TavrelForm& f) { f.ho.top = 500; }, 4190, 2765, 4190, 3465},
      {"Text1 raised", [](game::TavrelForm& f) { f.Text1.top = 5000; }, 4190, 3335, 4190, 2635},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.arrive();
    c.move(s.f());
    s.f().def.left = c.left;
    s.f().def.top = c.top;
    const int draws = s.random.draws;
    s.advance(200);
    EXPECT_EQ(s.f().def.left, c.expectedLeft) << c.name;
    EXPECT_EQ(s.f().def.top, c.expectedTop) << c.name;
    EXPECT_EQ(s.random.draws, draws) << c.name;
  }
}

// One tick's move: 2000 across or 700 down or up at a bound, else a random
// step of 700 to 1199 down or up with 500 more across.
bool isWanderMove(form::Twips across, form::Twips down) {
  const form::Twips x = std::abs(across);
  const form::Twips y = std::abs(down);
  return (x == 2000 && y == 0) || (x == 0 && y == 700) || (y >= 700 && y <= 1199 && x == y + 500);
}

// Over a long run of real draws every tick makes one move of the rules, and
// the monster stays within 725..7871 across and 1067..4873 down, and so never
// leaves the window nor reaches a piece at rest.
TEST(Wandering, LongRunStaysInItsRange) {
  for (std::uint32_t seed : {1u, 2u, 3u, 2024u}) {
    Scenario s(seed);
    s.arrive();
    form::Twips minLeft = 1e9f, maxLeft = -1e9f, minTop = 1e9f, maxTop = -1e9f;
    for (int tick = 0; tick < 6000; ++tick) {
      const form::Twips left = s.f().def.left;
      const form::Twips top = s.f().def.top;
      s.advance(200);
      const auto& def = s.f().def;
      ASSERT_TRUE(isWanderMove(def.left - left, def.top - top))
          << "seed " << seed << " tick " << tick << ": " << left << "," << top << " to " << def.left << "," << def.top;
      minLeft = std::min(minLeft, def.left);
      maxLeft = std::max(maxLeft, def.left);
      minTop = std::min(minTop, def.top);
      maxTop = std::max(maxTop, def.top);
    }
    EXPECT_GE(minLeft, 725) << "seed " << seed;
    EXPECT_LE(maxLeft, 7871) << "seed " << seed;
    EXPECT_GE(minTop, 1067) << "seed " << seed;
    EXPECT_LE(maxTop, 4873) << "seed " << seed;
    // It really roams: past every side of its zone now and then.
    EXPECT_LT(minLeft, 2423) << "seed " << seed;
    EXPECT_GT(maxLeft, 6173) << "seed " << seed;
    EXPECT_LT(minTop, 2265) << "seed " << seed;
    EXPECT_GT(maxTop, 3675) << "seed " << seed;
  }
}

struct ExitCase {
  form::Twips left;
  int ticks;
};

TEST(Exit, LastsUntilTheLeftEdgeIsPastTheWindow) {
  // 10610 reaches exactly 10710 on its first tick, which does not end the exit.
  const ExitCase cases[] = {{7871, 29}, {4190, 66}, {725, 100}, {10610, 2}};
  for (const auto& c : cases) {
    Scenario s;
    s.arrive();
    auto& f = s.f();
    f.fuT.setEnabled(false);
    f.def.left = c.left;
    f.def.top = 3000;
    f.Label2.visible = true;
    f.Label3.visible = true;
    f.futT.setEnabled(true);
    s.advance(50 * (c.ticks - 1));
    EXPECT_TRUE(f.futT.enabled()) << c.left;
    EXPECT_TRUE(f.Label2.visible) << c.left;
    EXPECT_TRUE(f.Label3.visible) << c.left;
    EXPECT_EQ(f.def.left, c.left + 100 * (c.ticks - 1)) << c.left;
    s.advance(50);
    EXPECT_FALSE(f.futT.enabled()) << c.left;
    EXPECT_FALSE(f.Label2.visible) << c.left;
    EXPECT_FALSE(f.Label3.visible) << c.left;
    EXPECT_EQ(f.def.left, c.left + 100 * c.ticks) << c.left;
    EXPECT_GT(f.def.left, 10710) << c.left;
    // Gone: it stays where the last tick left it, not hidden.
    s.advance(1000);
    EXPECT_EQ(f.def.left, c.left + 100 * c.ticks) << c.left;
    EXPECT_EQ(f.def.top, 3000) << c.left;
    EXPECT_TRUE(f.def.visible) << c.left;
  }
}

}  // namespace

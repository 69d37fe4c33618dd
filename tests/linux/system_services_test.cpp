// The real random source, re-seeded from the clock before every draw.
#include "system_services.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each draw lies in [0, 1), and the choices of one of five that the game
// makes from them (the boasts, the taunts) reach all five: a source stuck on
// one seed would give the same choice every time.
TEST(Services, ClockSeededDrawsLieInTheUnitIntervalAndReachEveryChoice) {
  platform::ClockSeededRandom random;
  std::set<std::int16_t> choices;
  for (int i = 0; i < 10000; ++i) {
    const float u = random.draw();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    choices.insert(platform::chooseOneOf(random, 5));
  }
  EXPECT_EQ(choices, (std::set<std::int16_t>{0, 1, 2, 3, 4}));
}

}  // namespace

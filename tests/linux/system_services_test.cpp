// The real random source, re-seeded from the clock before every draw.
#include "system_services.h"

#include <gtest/gtest.h>

namespace {

TEST(Services, ClockSeededDrawsLieInTheUnitInterval) {
  platform::ClockSeededRandom random;
  for (int i = 0; i < 10000; ++i) {
    const float u = random.draw();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
}

}  // namespace

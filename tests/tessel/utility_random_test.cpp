// Random ranges: bounds included where they should be, and the unsigned span.
#include "tessel/utility/Random.h"

#include <gtest/gtest.h>

#include <set>

using tessel::Random;

// Draws many values from a seeded generator and checks them against the bounds of each range call.
// Seeding comes first in a test, so that a failure can be repeated.
TEST(Random, RangeHitsBothEndsAndNothingOutside) {
  Random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::range(1, 5);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 5);
    seen.insert(v);
  }
  // Five different values, none outside 1 to 5, mean that both ends were drawn.
  EXPECT_EQ(seen.size(), 5u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::range(1, 1), 1);
}

TEST(Random, RangeNumberStaysBelowTheTop) {
  Random::seed(9);
  for (int i = 0; i < 2000; ++i) {
    double v = Random::rangeNumber(2, -1);  // span |max - min| = 3 upward from min
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
  }
}

TEST(Random, RangeUintCoversTheWholeUnsignedSpan) {
  Random::seed(11);
  bool upperHalf = false;
  for (int i = 0; i < 200; ++i) {
    std::uint32_t v = Random::rangeUint(1, 4294967295u);
    ASSERT_GE(v, 1u);
    // Half of the span lies above 2 to the power 31, so 200 draws are practically certain to land
    // there.
    if (v > 2147483648u) upperHalf = true;
  }
  EXPECT_TRUE(upperHalf);
  EXPECT_EQ(Random::rangeUint(4294967295u, 4294967295u), 4294967295u);
}

TEST(Random, SeedRepeatsTheSequence) {
  Random::seed(3);
  double a = Random::unit();
  Random::seed(3);
  EXPECT_EQ(Random::unit(), a);
}

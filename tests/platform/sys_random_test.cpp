// Random draws: the right ranges, and the same numbers everywhere for a seed.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "platform/sys/random.h"

namespace tg {
namespace {

// Pins down the draws of Random: the raw sequence of one seed, how seeds relate, and the bounds of
// the integer and float ranges. Integer ranges leave out the upper bound, while float ranges may
// reach either bound and accept them in reverse order. The seeds are fixed, so the statistical
// checks see the same draws on each run.
TEST(Random, MatchesTheGeneratorsPublishedTestVector) {
  // Seed 42 on stream 54 is the reference output of the PCG32 generator; a
  // match means our draws are the same on every compiler and machine.
  Random random(42);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b,
                               0xcbed606e};
  for (uint32_t value : expected) EXPECT_EQ(random.next(), value);
}

TEST(Random, SameSeedSameDrawsOtherSeedOtherDraws) {
  Random a(7), b(7), c(8);
  std::vector<int> fromA, fromB, fromC;
  // The draws of the three generators are interleaved, so a and b agree only if each keeps its own
  // state.
  for (int i = 0; i < 20; ++i) {
    fromA.push_back(a.range(0, 1000));
    fromB.push_back(b.range(0, 1000));
    fromC.push_back(c.range(0, 1000));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
}

TEST(Random, IntegerRangeNeverYieldsTheUpperBoundAndCoversTheRest) {
  Random random(1);
  std::vector<int> counts(6, 0);
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) {
    int value = random.range(10, 16);
    ASSERT_GE(value, 10);
    ASSERT_LT(value, 16);
    counts[static_cast<std::size_t>(value - 10)]++;
  }
  // Each of the six values is expected 10000 times, give or take 500. One standard deviation is
  // about 91, so an even generator stays well inside.
  for (int count : counts) EXPECT_NEAR(count, kDraws / 6, kDraws / 6 / 20) << "not uniform";

  for (int i = 0; i < 1000; ++i) {
    int value = random.range(-3, -1);
    ASSERT_TRUE(value == -3 || value == -2) << value;
    ASSERT_EQ(random.range(4, 5), 4);
  }
}

TEST(Random, IntegerRangeEdges) {
  Random random(3);
  // A range with no room in it yields its first bound: both (5, 5) and (5, 4) give 5.
  struct Case {
    int a, b, expected;
  } cases[] = {{5, 5, 5}, {5, 4, 5}, {INT_MAX, INT_MIN, INT_MAX}, {0, -10, 0}};
  for (const auto& c : cases) EXPECT_EQ(random.range(c.a, c.b), c.expected) << c.a << ", " << c.b;
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    // The distance from INT_MIN to INT_MAX does not fit an int, so the width has to be computed in
    // a wider or unsigned type.
    int value = random.range(INT_MIN, INT_MAX);
    ASSERT_NE(value, INT_MAX);
    sawNegative = sawNegative || value < 0;
    sawPositive = sawPositive || value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive) << "the full span must be usable";
}

TEST(Random, FloatRangeStaysInsideAndReachesBothEnds) {
  Random random(11);
  // Each starts at the opposite end, so the draws have to pull it across.
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    float value = random.range(0.0f, 1.0f);
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // About 100 of the 100000 draws should fall below 0.001.
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
  EXPECT_EQ(random.range(75.0f, 75.0f), 75.0f);
  for (int i = 0; i < 1000; ++i) {
    float value = random.range(150.0f, 75.0f);  // reversed bounds
    ASSERT_GE(value, 75.0f);
    ASSERT_LE(value, 150.0f);
  }
}

}  // namespace
}  // namespace tg

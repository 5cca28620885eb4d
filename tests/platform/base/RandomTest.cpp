/*
 * These tests fix the behaviour that saved seeds and scripted tests depend on: which numbers a
 * seed gives, which range ends can come up, and when a call moves the generator. Integer ranges
 * leave out the upper end, while float ranges include it. Several tests run a twin with the same
 * seed beside the generator under test; if the two still agree afterwards, the calls in between
 * drew nothing. The spread tests use fixed seeds, so they give the same counts on every run. The
 * shared generator is reset before its test ends.
 */
#include "platform/base/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"

namespace eng {
namespace {

// Returned by value, so generators made from the same seed start alike and then move
// independently.
Random Seeded(std::uint64_t seed) {
  Random random;
  random.Seed(seed);
  return random;
}

TEST(Random, SequenceForASeedIsFixed) {
  // Worked out by hand from pcg32 seeded (42, stream 54), whose raw output starts
  // a15c02b7 7b47f409 ba1d3330 83d2f293; a change here breaks every saved seed.
  Random ints = Seeded(42);
  std::vector<int> drawn(8);
  for (int& d : drawn) d = ints.Range(0, 1000);
  // Each value is the raw output scaled down to the width: a15c02b7 is 0.6303 of 2^32, which gives
  // 630 of 1000, and 7b47f409 is 0.4815, which gives 481.
  EXPECT_EQ(drawn, (std::vector<int>{630, 481, 727, 514, 748, 796, 749, 504}));

  Random floats = Seeded(42);
  // The same raw output drives the float: -10 + 20 * 0.6303 = 2.606. A call takes one output here,
  // so the second float matches the second integer above.
  EXPECT_EQ(floats.Range(-10.0f, 10.0f), 2.6062045097351074f);
  EXPECT_EQ(floats.Range(-10.0f, 10.0f), -0.3686666190624237f);
  EXPECT_EQ(floats.Range(-10.0f, 10.0f), 4.5401611328125f);
}

TEST(Random, SameSeedSameDrawsAndReseedingRestarts) {
  Random a = Seeded(7), b = Seeded(7), other = Seeded(8);
  std::vector<int> first;
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const int x = a.Range(-50, 50);
    first.push_back(x);
    EXPECT_EQ(x, b.Range(-50, 50));
    EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
    // The |= has no short cut, so the other generator draws in every round, even after a
    // difference is found.
    differs |= x != other.Range(-50, 50);
    other.Range(0.0f, 1.0f);
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(a.Range(-50, 50), first[static_cast<std::size_t>(i)]) << i;
    // The result is dropped, but the draw is needed: the first pass took an integer and a float in
    // turn, and without this the integers would slip out of step.
    a.Range(0.0f, 1.0f);
  }
}

TEST(RandomInt, StaysInRangeAndReachesBothEnds) {
  Random random = Seeded(3);
  // The upper end is left out, so the first range can only give 0. The widest has seven values, so
  // 2000 draws are ample to hit each one.
  const std::pair<int, int> ranges[] = {{0, 1}, {0, 2}, {-3, 4}, {10, 17}};
  for (const auto& [lo, hi] : ranges) {
    std::vector<int> hits(static_cast<std::size_t>(hi - lo), 0);
    for (int i = 0; i < 2000; ++i) {
      const int x = random.Range(lo, hi);
      ASSERT_GE(x, lo);
      ASSERT_LT(x, hi);
      ++hits[static_cast<std::size_t>(x - lo)];
    }
    for (std::size_t v = 0; v < hits.size(); ++v) EXPECT_GT(hits[v], 0) << lo + static_cast<int>(v);
  }
}

TEST(RandomInt, EmptyRangeGivesMinAndDrawsNothing) {
  Random random = Seeded(5), twin = Seeded(5);
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(4, -9), 4);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(random.Range(2.5f, -1.0f), 2.5f);
  // An extra draw in any of the four calls above would put the two generators out of step here.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(random.Range(0, 1 << 30), twin.Range(0, 1 << 30));
}

TEST(RandomInt, FullWidthRangeCoversBothSigns) {
  // The width is 2^32 - 1, too big for an int, so a plain hi - lo would overflow. The largest int
  // itself is the excluded end.
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  Random random = Seeded(11);
  int negative = 0, positive = 0;
  for (int i = 0; i < 1000; ++i) {
    const int x = random.Range(kMin, kMax);
    ASSERT_LT(x, kMax);
    (x < 0 ? negative : positive)++;
  }
  // About 500 are expected on each side, with a standard deviation near 16, so 400 fails only if
  // the spread is clearly lopsided.
  EXPECT_GT(negative, 400);
  EXPECT_GT(positive, 400);
}

TEST(RandomInt, RoughlyUniformOverSixValues) {
  Random random = Seeded(12345);
  std::array<int, 6> buckets{};
  for (int i = 0; i < 60000; ++i) ++buckets[static_cast<std::size_t>(random.Range(0, 6))];
  // With 10000 expected and a standard deviation of about 91, 500 leaves over five deviations of
  // room.
  for (int count : buckets) EXPECT_NEAR(count, 10000, 500);
}

TEST(RandomInt, UnbiasedWhenTheWidthDoesNotDivideTwoToThe32) {
  // Width 3 * 2^30: a plain modulo doubles the odds of the lowest third, and a multiply-shift
  // without rejection doubles the odds of values divisible by 3.
  constexpr std::int64_t kWidth = std::int64_t{3} << 30;
  constexpr int kMin = std::numeric_limits<int>::min();
  Random random = Seeded(99);
  std::array<int, 3> thirds{}, residues{};
  for (int i = 0; i < 30000; ++i) {
    // The value is widened before the subtraction because the difference can reach 3 * 2^30 - 1,
    // beyond an int. The upper end, -2^31 + 3 * 2^30 = 2^30, does fit in one.
    const std::int64_t v = std::int64_t{random.Range(kMin, static_cast<int>(kMin + kWidth))} - kMin;
    ASSERT_GE(v, 0);
    ASSERT_LT(v, kWidth);
    ++thirds[static_cast<std::size_t>(v / (kWidth / 3))];
    ++residues[static_cast<std::size_t>(v % 3)];
  }
  // A plain modulo would give about 15000, 7500 and 7500 here, far outside the tolerance. The
  // residues would show the same split for a multiply-shift.
  for (int count : thirds) EXPECT_NEAR(count, 10000, 600);
  for (int count : residues) EXPECT_NEAR(count, 10000, 600);
}

TEST(RandomFloat, StaysWithinTheClosedRange) {
  constexpr float kBig = std::numeric_limits<float>::max();
  Random random = Seeded(21);
  // These are ranges where rounding or overflow is likeliest to push a value out: two neighbouring
  // floats with nothing between them, a range whose width is infinite when computed as a float,
  // and one very close to zero.
  const std::pair<float, float> ranges[] = {
      {-1.0f, 1.0f}, {1.0f, std::nextafter(1.0f, 2.0f)}, {-kBig, kBig}, {1e-30f, 3e-30f}};
  for (const auto& [lo, hi] : ranges) {
    for (int i = 0; i < 2000; ++i) {
      const float x = random.Range(lo, hi);
      ASSERT_TRUE(x >= lo && x <= hi) << x << " in [" << lo << ", " << hi << "]";
    }
  }
}

TEST(RandomFloat, RoughlyUniformOverSixBuckets) {
  Random random = Seeded(12345);
  std::array<int, 6> buckets{};
  for (int i = 0; i < 60000; ++i) {
    const float x = random.Range(0.0f, 6.0f);
    // The range includes 6.0 itself, which would index past the last bucket, so it is counted in
    // bucket 5.
    ++buckets[std::min<std::size_t>(static_cast<std::size_t>(x), 5)];
  }
  for (int count : buckets) EXPECT_NEAR(count, 10000, 500);
}

TEST(RandomScript, ReturnsQueuedValuesInOrderThenDrawsResume) {
  Random random = Seeded(4), twin = Seeded(4);
  // Integers and floats wait in separate queues, so the calls below can mix the two kinds and
  // still get each queue in its own order.
  random.ScriptInts({3, 0, 9});
  random.ScriptFloats({0.0f, 1.0f, 0.25f});
  EXPECT_EQ(random.Range(0, 10), 3);
  EXPECT_EQ(random.Range(0.0f, 1.0f), 0.0f);  // both ends of a float range can be scripted
  EXPECT_EQ(random.Range(0.0f, 1.0f), 1.0f);
  EXPECT_EQ(random.Range(7, 7), 7);  // an empty range takes no scripted value
  EXPECT_EQ(random.Range(0, 10), 0);
  EXPECT_EQ(random.Range(0, 10), 9);
  EXPECT_EQ(random.Range(0.0f, 1.0f), 0.25f);
  // Scripted values stood in for draws: the generator has not moved.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(random.Range(0, 1000), twin.Range(0, 1000));
}

TEST(RandomScript, OutOfRangeValuesAreClampedWithAWarning) {
  Random random;
  log::Capture capture;
  random.ScriptInts({10, -4, 5});
  random.ScriptFloats({1.5f, -0.5f});
  // An integer is clamped to the highest value the range can give, 10 - 1 = 9, while a float is
  // clamped to the end itself, 1.0.
  EXPECT_EQ(random.Range(0, 10), 9);
  EXPECT_EQ(random.Range(0, 10), 0);
  EXPECT_EQ(random.Range(0.0f, 1.0f), 1.0f);
  EXPECT_EQ(random.Range(0.0f, 1.0f), 0.0f);
  EXPECT_EQ(capture.Count(log::Level::Warning), 4);
  // 5 lies in the range, so it passes unchanged and the warning count stays at four.
  EXPECT_EQ(random.Range(0, 10), 5);
  EXPECT_EQ(capture.Count(log::Level::Warning), 4);
}

TEST(RandomScript, ClearScriptDropsQueuedValues) {
  Random random = Seeded(4), twin = Seeded(4);
  random.ScriptInts({1, 1, 1});
  random.ScriptFloats({0.5f});
  random.ClearScript();
  // The twin has no script, so agreement shows both that the queues are empty and that filling and
  // clearing them drew nothing.
  EXPECT_EQ(random.Range(0, 1000), twin.Range(0, 1000));
  EXPECT_EQ(random.Range(0.0f, 1.0f), twin.Range(0.0f, 1.0f));
}

TEST(RandomShared, ResetSeedsOneAndClearsTheScript) {
  Random& shared = SharedRandom();
  shared.Seed(77);
  // Left in the queue, this 500 would be the next integer the shared generator returns, so the
  // comparison below covers the script as well as the seed.
  shared.ScriptInts({500});
  ResetStatics();  // also returns the shared generator to its start state for later tests
  Random fresh = Seeded(1);
  EXPECT_EQ(shared.Range(0, 1000), fresh.Range(0, 1000));
  // A generator that has not been seeded starts as if seeded with 1, the same state a reset gives.
  EXPECT_EQ(Random().Range(0, 1000), Seeded(1).Range(0, 1000));
  // The comparison above drew from the shared generator, so it is reset once more.
  ResetStatics();
}

}  // namespace
}  // namespace eng

/*
 * Produces random ints and floats from one 64-bit state, or from queues of scripted values. A
 * Range call first handles an empty range, then a scripted value, and only then calls Next, so the
 * first two leave the sequence where it was. SharedRandom makes the shared instance on first use,
 * and the hook at the end resets it.
 */
#include "platform/base/Random.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"

namespace eng {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 54;
}  // namespace

Random::Random() { Seed(1); }

void Random::Seed(std::uint64_t seed) {
  // From state 0 the first Next leaves state_ equal to increment_; the seed is added to that, and
  // the second Next multiplies it in. Changing any step changes the sequence of every seed.
  state_ = 0;
  // The increment must be odd for the state to run through all 2^64 values; stream 54 gives 109.
  increment_ = (kStream << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t Random::Next() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  // The mask matters when rotation is 0: a shift by 32 would be undefined, while a shift by 0
  // gives xorShifted unchanged.
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  if (!scriptedInts_.empty()) {
    const int value = scriptedInts_.front();
    scriptedInts_.pop_front();
    const int clamped = std::clamp(value, minInclusive, maxExclusive - 1);
    if (clamped != value) {
      log::Warning(fmt::format("Scripted random int {} is outside [{}, {}); using {}", value, minInclusive,
                               maxExclusive, clamped));
    }
    return clamped;
  }
  // Lemire's multiply-and-shift; a draw from the short low end is rejected so every value in
  // the range is hit by the same number of 32-bit draws. The width is at most 2^32 - 1.
  const auto width = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // The high 32 bits are the result. For Range(1, 7) the width is 6; a draw of 3,000,000,000 gives
  // 18,000,000,000, whose high half is 4, so the call returns 5.
  std::uint64_t product = std::uint64_t{Next()} * width;
  auto low = static_cast<std::uint32_t>(product);
  if (low < width) {
    // This is 2^32 mod width, which is below width, so the division is needed only when low <
    // width. For width 6 it is 4: low halves 0 to 3 are drawn again.
    const auto threshold =
        static_cast<std::uint32_t>((std::uint64_t{1} << 32u) - width) % static_cast<std::uint32_t>(width);
    while (low < threshold) {
      product = std::uint64_t{Next()} * width;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32u));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Written as a negation so that a NaN end also returns here, before anything is drawn.
  if (!(maxInclusive > minInclusive)) return minInclusive;
  if (!scriptedFloats_.empty()) {
    const float value = scriptedFloats_.front();
    scriptedFloats_.pop_front();
    const float clamped = std::clamp(value, minInclusive, maxInclusive);
    if (clamped != value) {
      log::Warning(fmt::format("Scripted random float {} is outside [{}, {}]; using {}", value, minInclusive,
                               maxInclusive, clamped));
    }
    return clamped;
  }
  // The divisor is the largest draw, 2^32 - 1, so the fraction can be exactly 1 and the upper end
  // can be reached.
  const double fraction = Next() / 4294967295.0;
  const double value = minInclusive + (double{maxInclusive} - double{minInclusive}) * fraction;
  // Rounding to float may step just past an end.
  return std::clamp(static_cast<float>(value), minInclusive, maxInclusive);
}

void Random::ScriptInts(std::deque<int> values) { scriptedInts_ = std::move(values); }
void Random::ScriptFloats(std::deque<float> values) { scriptedFloats_ = std::move(values); }

void Random::ClearScript() {
  scriptedInts_.clear();
  scriptedFloats_.clear();
}

Random& SharedRandom() {
  static Random random;
  return random;
}

namespace {
const ResetHook kResetRandom{[] {
  // Seed leaves the queues alone, so the script has to be cleared as well.
  SharedRandom().Seed(1);
  SharedRandom().ClearScript();
}};
}  // namespace

}  // namespace eng

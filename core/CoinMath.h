#pragma once
// Coin arithmetic: every addition and deduction sums in 64 bits and clamps to the 32-bit range,
// so no amount can wrap the purse around.
#include <algorithm>
#include <cstdint>
#include <limits>

class CoinMath {
 public:
  CoinMath() = delete;

  static constexpr std::int32_t ClampedSum(std::int32_t coins, std::int64_t delta) {
    // Past 2^33 either way the sum clamps anyway; bounding the delta first keeps the 64-bit
    // sum itself from overflowing.
    constexpr std::int64_t kBound = std::int64_t{1} << 33;
    const std::int64_t sum = std::int64_t{coins} + std::clamp(delta, -kBound, kBound);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  }
};

/*
 * Grants coins by adding in 64 bits and clamping before storing: 2147483647 plus 5 stays
 * 2147483647.
 */
#include "chests/GoldItemConfig.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/DataManager.h"

void GoldItemConfig::Collect(int amount) {
  const std::int64_t sum = std::int64_t{DataManager::Coins()} + amount;
  DataManager::SetCoins(static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max())));
}

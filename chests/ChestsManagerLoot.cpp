// Loot generation: what one chest gives at a player level.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "chests/ChestsManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace {

constexpr std::size_t kMaxLootEntries = 8;
constexpr float kUpgradeDrawsPerUnit = 0.25f;  // one upgrade draw per four units, at least one
constexpr float kCoinFactorMax = 1.1f;

// A float amount truncated toward zero, kept inside the int range so the cast is defined.
int Truncate(float value) {
  // std::clamp lets NaN through, and casting that to int is undefined.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -2.0e9f, 2.0e9f));
}

std::string ChestName(const ChestConfig& config) {
  return std::string("chest \"").append(config.ID).append("\"");
}

}  // namespace

// Draws the coins, splits the card total into units per rarity, moves units up by chance and down
// where nothing can drop, then spreads them over distinct items. Collecting the result is left to
// the callers.
ChestLoot ChestsManager::GenerateChest(const std::shared_ptr<const ChestConfig>& config, int level) const {
  ChestLoot loot;
  loot.Config = config;
  if (!config) {
    eng::log::Error("ChestsManager: generating a chest of no kind gives nothing");
    return loot;
  }
  // Forced loot: exactly these entries, the same records.
  if (!config->ForcedLoot.empty()) {
    // Returns before any draw, so neither the level, the curves nor the entry limit below applies.
    loot.Loots = config->ForcedLoot;
    return loot;
  }
  eng::Random& random = eng::SharedRandom();
  const auto at = static_cast<float>(level);

  // With a curve value of 100 the factor gives 100 to 110 coins. Truncation can leave 0, and then
  // no coin entry is made.
  const int coins = Truncate(config->MoneyAmountCurve.Evaluate(at) * random.Range(1.0f, kCoinFactorMax));
  if (coins > 0) {
    if (Config->GoldConfig) {
      loot.Loots.push_back({coins, Config->GoldConfig});
    } else {
      eng::log::Error(std::string("ChestsManager: no coin item; the coins of ")
                          .append(ChestName(*config))
                          .append(" are left out"));
    }
  }

  int total = Truncate(config->CardAmountCurve.Evaluate(at));
  if (total < 0) {
    eng::log::Error(std::string("ChestsManager: negative card total in ")
                        .append(ChestName(*config))
                        .append(" at level ")
                        .append(std::to_string(level))
                        .append("; it gives no cards"));
    total = 0;
  }

  // Local copies of the item pointers, so removing a picked item later leaves the configured pool
  // intact.
  std::array<std::vector<ChestsGlobalConfig::Item>, kRarityCount> pools;
  for (const ChestsGlobalConfig::Item& item : Config->LootableConfigs) {
    if (!item || item->Disabled || item->MinLevelRequired > level) continue;
    const int r = static_cast<int>(item->Rarity);
    if (r >= 0 && r < kRarityCount) pools[static_cast<std::size_t>(r)].push_back(item);
  }

  std::array<int, kRarityCount> counts{};
  counts[0] = total;
  for (const ChestConfig::ForcedRarity& share : config->ForcedRarities) {
    const int r = static_cast<int>(share.Rarity);
    if (r < 0 || r >= kRarityCount || !(share.percent >= 0.0f)) {
      eng::log::Error(std::string("ChestsManager: a guaranteed share of ")
                          .append(ChestName(*config))
                          .append(" has no rarity or a negative fraction; it is left out"));
      continue;
    }
    // Float arithmetic, as authored: 0.2 of 10 is 2 here, where double precision would make it 3.
    const int g = Truncate(std::ceil(share.percent * static_cast<float>(total)));
    // A total of 10 with a share of 0.25 moves ceil(2.5) = 3 units and leaves 7 commons. The floor
    // at 0 keeps commons from going negative when the shares add up to more than the total.
    counts[0] = std::max(0, counts[0] - g);
    counts[static_cast<std::size_t>(r)] += g;
  }

  // Upgrades: each rarity in turn, seeing the units moved up by the one below.
  for (std::size_t i = 0; i + 1 < counts.size(); ++i) {
    if (counts[i] <= 0) continue;
    // n limits the moves that succeed, not the draws: 10 units give 2.5, so at most 2 move up. The
    // loop bound counts[i] shrinks with each move.
    int n = Truncate(std::max(static_cast<float>(counts[i]) * kUpgradeDrawsPerUnit, 1.0f));
    int j = 0;
    do {
      if (n > 0 && random.Range(0.0f, 1.0f) < Config->LootUpgradePercent) {
        --counts[i];
        ++counts[i + 1];
        --n;
      }
      ++j;
    } while (j < counts[i]);
  }

  // Units of a rarity with nothing to drop fall to the rarity below.
  for (std::size_t f = counts.size() - 1; f >= 1; --f) {
    if (counts[f] < 1 || pools[f].empty()) {
      // Going from the top down lets units fall through several empty rarities in a row; they stop
      // at the lowest one even if its pool is empty.
      counts[f - 1] += counts[f];
      counts[f] = 0;
    }
  }

  // Distinct items, from the highest rarity down, sharing one budget.
  int budget = config->DifferentItemCount;
  if (budget <= 0 && total > 0)
    eng::log::Error(std::string("ChestsManager: ")
                        .append(ChestName(*config))
                        .append(" allows no distinct item; each rarity gives one"));
  std::array<std::vector<ChestLoot::Loot>, kRarityCount> picked;
  for (std::size_t r = counts.size(); r-- > 0;) {
    const int c = counts[r];
    if (c < 1) continue;
    std::vector<ChestsGlobalConfig::Item>& pool = pools[r];
    if (pool.empty()) {  // only commons get here: the content has no common item at this level
      eng::log::Error(std::string("ChestsManager: no ")
                          .append(RarityToText(static_cast<Rarity>(r)))
                          .append(" item can drop at level ")
                          .append(std::to_string(level))
                          .append("; ")
                          .append(std::to_string(c))
                          .append(" cards of ")
                          .append(ChestName(*config))
                          .append(" are left out"));
      continue;
    }
    const std::int64_t product = std::int64_t{c} * config->DifferentItemCount;
    // The rarity's proportional part of DifferentItemCount, rounded up. With 10 cards, 2 distinct
    // items, 3 rares and 7 commons, rares ask for ceil(0.6) = 1 and commons for ceil(1.4) = 2, but
    // the rare pick leaves a budget of 1, so commons get one item.
    int k = Truncate(std::ceil(static_cast<float>(product) / static_cast<float>(std::max(total, 1))));
    k = std::max(1, std::min(k, static_cast<int>(pool.size())));
    std::vector<ChestLoot::Loot>& entries = picked[r];
    // Runs at least once even with the budget spent, so the units below have an entry to land in.
    do {
      const int index = random.Range(0, static_cast<int>(pool.size()));
      entries.push_back({0, pool[static_cast<std::size_t>(index)]});
      pool.erase(pool.begin() + index);
      --budget;
    } while (static_cast<int>(entries.size()) < k && budget >= 1);
    for (int unit = 0; unit < c; ++unit)
      ++entries[static_cast<std::size_t>(random.Range(0, static_cast<int>(entries.size())))].Amount;
  }

  // Random spreading can leave a picked item with 0 units; such entries are dropped here.
  std::vector<ChestLoot::Loot> cards;
  for (std::size_t r = picked.size(); r-- > 0;)
    for (const ChestLoot::Loot& entry : picked[r])
      if (entry.Amount >= 1) cards.push_back(entry);
  // The picks were gathered from the highest rarity down; this puts the lowest first, and
  // stability keeps the pick order within a rarity.
  std::stable_sort(cards.begin(), cards.end(), [](const ChestLoot::Loot& a, const ChestLoot::Loot& b) {
    return static_cast<int>(a.Config->Rarity) < static_cast<int>(b.Config->Rarity);
  });
  loot.Loots.insert(loot.Loots.end(), cards.begin(), cards.end());

  while (loot.Loots.size() > kMaxLootEntries) {
    eng::log::Error("Too much reward for current system, removing first one");
    // Entry 1 is folded into entry 2, so the summed amount is kept and entry 0, the coins when
    // there are any, stays untouched. The loop condition guarantees that index 2 exists.
    loot.Loots[2].Amount += loot.Loots[1].Amount;
    loot.Loots.erase(loot.Loots.begin() + 1);
  }
  return loot;
}

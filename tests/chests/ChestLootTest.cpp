// Loot generation with scripted draws: floats are the coin factor then the upgrade draws, ints
// the item picks then the units handed to the picked items.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChestsFixture.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace {

using chests_test::Card;
using chests_test::Flat;
using eng::log::Level;
using Counts = std::array<int, kRarityCount>;

class ChestLootTest : public chests_test::ChestsFixture {
 protected:
  void SetUp() override {
    ChestsFixture::SetUp();
    chest = Kind("Loot", 1.0f);
    chest->MoneyAmountCurve = Flat(0.0f);
    chest->CardAmountCurve = Flat(0.0f);
    chest->DifferentItemCount = 100;
    // Five items of every rarity, all eligible.
    config->_LootableConfigs.clear();
    for (int r = 0; r < kRarityCount; ++r)
      for (int i = 0; i < 5; ++i)
        config->_LootableConfigs.push_back(
            Card(std::string(RarityToText(static_cast<Rarity>(r))).append(std::to_string(i)),
                 static_cast<Rarity>(r)));
  }

  ChestLoot Generate(int level = 1) {
    if (!manager) manager = Create();
    return manager->GenerateChest(chest, level);
  }

  static Counts UnitsByRarity(const ChestLoot& loot) {
    Counts counts{};
    for (const ChestLoot::Loot& entry : loot.Loots)
      if (entry.Config->ID != "Gold") counts[static_cast<std::size_t>(entry.Config->Rarity)] += entry.Amount;
    return counts;
  }

  std::shared_ptr<ChestConfig> chest;
  ChestsManager* manager = nullptr;
};

TEST_F(ChestLootTest, ForcedLootIsExactlyItsEntriesAtAnyLevel) {
  chest->MoneyAmountCurve = Flat(500.0f);
  chest->ForcedLoot = {{7, config->_LootableConfigs[3]}, {2, config->_LootableConfigs[12]}};
  for (const int level : {0, 1, 50}) {
    const ChestLoot loot = Generate(level);
    ASSERT_EQ(loot.Loots.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(loot.Loots[i].Config, chest->ForcedLoot[i].Config);
      EXPECT_EQ(loot.Loots[i].Amount, chest->ForcedLoot[i].Amount);
    }
  }
}

TEST_F(ChestLootTest, CoinsAreTheCurveTimesAFactorUpToATenthMoreTruncated) {
  struct Case {
    float base, factor;
    int coins;  // 0: no coin entry
  } cases[] = {{100.0f, 1.0f, 100},
               {100.0f, 1.1f, 110},
               {100.0f, 1.05f, 104} /* 1.05f is a hair below 1.05 */,
               {0.5f, 1.1f, 0},
               {-20.0f, 1.0f, 0}};
  for (const Case& c : cases) {
    chest->MoneyAmountCurve = Flat(c.base);
    eng::SharedRandom().ScriptFloats({c.factor});
    const ChestLoot loot = Generate();
    if (c.coins == 0) {
      EXPECT_TRUE(loot.Loots.empty()) << c.base;
      continue;
    }
    ASSERT_EQ(loot.Loots.size(), 1u) << c.base;
    EXPECT_EQ(loot.Loots[0].Config, config->GoldConfig);
    EXPECT_EQ(loot.Loots[0].Amount, c.coins) << c.base << " x " << c.factor;
  }
}

TEST_F(ChestLootTest, GuaranteedSharesAreRoundedUpInFloatAndMayExceedTheTotal) {
  struct Case {
    const char* what;
    int total;
    std::vector<ChestConfig::ForcedRarity> shares;
    Counts counts;
  } cases[] = {
      {"a quarter of 10 rares", 10, {{Rarity::Rare, 0.25f}}, {7, 3, 0, 0}},
      {"a fifth of 10 rares (3 in double precision)", 10, {{Rarity::Rare, 0.2f}}, {8, 2, 0, 0}},
      {"halves of 3 as rares and epics", 3, {{Rarity::Rare, 0.5f}, {Rarity::Epic, 0.5f}}, {0, 2, 2, 0}},
      {"more than everything", 4, {{Rarity::Legendary, 1.5f}}, {0, 0, 0, 6}},
  };
  for (const Case& c : cases) {
    chest->CardAmountCurve = Flat(static_cast<float>(c.total));
    chest->ForcedRarities = c.shares;
    const ChestLoot loot = Generate();  // no upgrades: the chance is 0
    EXPECT_EQ(UnitsByRarity(loot), c.counts) << c.what;
    for (std::size_t i = 1; i < loot.Loots.size(); ++i)  // commons first, then up the scale
      EXPECT_LE(loot.Loots[i - 1].Config->Rarity, loot.Loots[i].Config->Rarity) << c.what;
  }
}

TEST_F(ChestLootTest, UpgradesMoveAQuarterOfTheUnitsAndTheMovedOnesMoveOn) {
  config->_lootUpgradePercent = 2.0f;  // every draw moves a unit
  struct Case {
    int commons;
    Counts counts;
  } cases[] = {{8, {6, 1, 0, 1}}, {3, {2, 0, 0, 1}}, {12, {9, 2, 0, 1}}, {1, {0, 0, 0, 1}}};
  for (const Case& c : cases) {
    chest->CardAmountCurve = Flat(static_cast<float>(c.commons));
    EXPECT_EQ(UnitsByRarity(Generate()), c.counts) << c.commons;
  }
  // A draw at or above the chance moves nothing.
  eng::Engine::Reset();
  config->_lootUpgradePercent = 0.5f;
  manager = nullptr;
  chest->CardAmountCurve = Flat(8.0f);
  // The coin factor, the commons' draws (one per unit while one is left to move), the rare's.
  eng::SharedRandom().ScriptFloats({1.0f, 0.5f, 0.49f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
  EXPECT_EQ(UnitsByRarity(Generate()), (Counts{7, 1, 0, 0}));
}

TEST_F(ChestLootTest, UnitsOfARarityWithNothingToDropFallToTheOneBelow) {
  chest->CardAmountCurve = Flat(4.0f);
  chest->ForcedRarities = {{Rarity::Epic, 0.5f}};
  // Epics only above the level or disabled: the epic units go to rares; without rares, to commons.
  for (auto& item : config->_LootableConfigs) {
    if (item->Rarity == Rarity::Epic) item->MinLevelRequired = 5;
    if (item->ID == "Epic0") item->MinLevelRequired = 0, item->Disabled = true;
  }
  EXPECT_EQ(UnitsByRarity(Generate(4)), (Counts{2, 2, 0, 0}));
  EXPECT_EQ(UnitsByRarity(Generate(5)), (Counts{2, 0, 2, 0}));
  std::erase_if(config->_LootableConfigs, [](const auto& item) { return item->Rarity == Rarity::Rare; });
  eng::Engine::Reset();
  manager = nullptr;
  EXPECT_EQ(UnitsByRarity(Generate(4)), (Counts{4, 0, 0, 0}));
}

TEST_F(ChestLootTest, TheDistinctItemBudgetLimitsPicksButEveryRarityGetsOne) {
  chest->DifferentItemCount = 2;
  chest->CardAmountCurve = Flat(10.0f);
  // Two commons picked (index 0 twice), then all ten units to the first: the second is dropped.
  eng::SharedRandom().ScriptInts({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ChestLoot loot = Generate();
  ASSERT_EQ(loot.Loots.size(), 1u);
  EXPECT_EQ(loot.Loots[0].Config->ID, "Common0");
  EXPECT_EQ(loot.Loots[0].Amount, 10);
  // Units alternating between the two picks: two entries of five.
  eng::SharedRandom().ScriptInts({0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
  loot = Generate();
  ASSERT_EQ(loot.Loots.size(), 2u);
  EXPECT_EQ(loot.Loots[0].Amount + loot.Loots[1].Amount, 10);
  EXPECT_NE(loot.Loots[0].Config, loot.Loots[1].Config);

  // A budget of one spent by the legendaries: rares and commons still get one item each.
  chest->DifferentItemCount = 1;
  chest->CardAmountCurve = Flat(8.0f);
  chest->ForcedRarities = {{Rarity::Legendary, 0.5f}, {Rarity::Rare, 0.25f}};
  loot = Generate();
  ASSERT_EQ(loot.Loots.size(), 3u);
  EXPECT_EQ(UnitsByRarity(loot), (Counts{2, 2, 0, 4}));
}

TEST_F(ChestLootTest, MoreThanEightEntriesAreFoldedIntoTheNextOneEachFoldLogged) {
  chest->MoneyAmountCurve = Flat(10.0f);
  chest->CardAmountCurve = Flat(10.0f);
  chest->DifferentItemCount = 10;
  for (int i = 5; i < 10; ++i)
    config->_LootableConfigs.push_back(Card("Common" + std::to_string(i), Rarity::Common));
  // Ten commons picked (always the pool's first), then unit i to pick i: ten entries of one.
  std::deque<int> ints(10, 0);
  for (int i = 0; i < 10; ++i) ints.push_back(i);
  eng::SharedRandom().ScriptInts(ints);
  eng::log::Capture log;
  const ChestLoot loot = Generate();
  ASSERT_EQ(loot.Loots.size(), 8u);
  EXPECT_EQ(loot.Loots[0].Config, config->GoldConfig);
  EXPECT_EQ(loot.Loots[1].Amount, 4);  // three folds, each into the next card entry
  EXPECT_EQ(log.Count(Level::Error), 4 - 1);
  EXPECT_TRUE(log.Contains(Level::Error, "Too much reward for current system, removing first one"));
  EXPECT_EQ(UnitsByRarity(loot)[0], 10);
}

TEST_F(ChestLootTest, ContentFaultsAreLoggedAndGiveWhatCanBeGiven) {
  chest->MoneyAmountCurve = Flat(10.0f);
  chest->CardAmountCurve = Flat(4.0f);
  chest->ForcedRarities = {{Rarity::Rare, 0.5f}};
  std::erase_if(config->_LootableConfigs, [](const auto& item) { return item->Rarity == Rarity::Common; });
  {
    eng::log::Capture log;
    const ChestLoot loot = Generate();  // two commons cannot drop
    EXPECT_TRUE(log.Contains(Level::Error, "no Common item can drop at level 1; 2 cards of chest \"Loot\""));
    EXPECT_EQ(UnitsByRarity(loot), (Counts{0, 2, 0, 0}));
    EXPECT_EQ(loot.Loots.front().Config, config->GoldConfig);
  }
  {
    chest->DifferentItemCount = 0;
    eng::log::Capture log;
    const ChestLoot loot = Generate();
    EXPECT_TRUE(log.Contains(Level::Error, "allows no distinct item"));
    EXPECT_EQ(loot.Loots.size(), 2u);  // coins and one rare holding both units
  }
  {
    chest->CardAmountCurve = Flat(-3.0f);
    eng::log::Capture log;
    const ChestLoot loot = Generate();
    EXPECT_TRUE(log.Contains(Level::Error, "negative card total"));
    EXPECT_EQ(UnitsByRarity(loot), (Counts{}));
  }
  {
    config->GoldConfig = nullptr;
    eng::log::Capture log;
    EXPECT_TRUE(Generate().Loots.empty());
    EXPECT_TRUE(log.Contains(Level::Error, "no coin item"));
  }
}

// Whatever the draws: no disabled or too-high item, at most 8 entries, every card unit given,
// the coins first.
TEST_F(ChestLootTest, SeededGenerationsKeepTheirPromises) {
  for (std::size_t i = 0; i < config->_LootableConfigs.size(); ++i) {
    config->_LootableConfigs[i]->MinLevelRequired = static_cast<int>(i % 7);
    config->_LootableConfigs[i]->Disabled = i % 6 == 5;
  }
  config->_LootableConfigs[0]->MinLevelRequired = 0;  // a common at every level
  config->_lootUpgradePercent = 0.3f;
  chest->MoneyAmountCurve = eng::Curve::Linear(0.0f, 20.0f, 10.0f, 200.0f);
  chest->CardAmountCurve = eng::Curve::Linear(0.0f, 1.0f, 10.0f, 60.0f);
  chest->ForcedRarities = {{Rarity::Rare, 0.3f}};  // one share of at most the total: units are conserved
  chest->DifferentItemCount = 6;
  Generate();
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    eng::SharedRandom().Seed(seed);
    const int level = static_cast<int>(seed % 11);
    const ChestLoot loot = manager->GenerateChest(chest, level);
    const int total = static_cast<int>(chest->CardAmountCurve.Evaluate(static_cast<float>(level)));
    ASSERT_LE(loot.Loots.size(), 8u) << seed;
    ASSERT_FALSE(loot.Loots.empty());
    EXPECT_EQ(loot.Loots[0].Config, config->GoldConfig) << seed;
    int units = 0;
    for (std::size_t e = 1; e < loot.Loots.size(); ++e) {
      const ItemConfig& item = *loot.Loots[e].Config;
      EXPECT_FALSE(item.Disabled) << seed << " " << item.ID;
      EXPECT_LE(item.MinLevelRequired, level) << seed << " " << item.ID;
      EXPECT_GE(loot.Loots[e].Amount, 1) << seed;
      units += loot.Loots[e].Amount;
    }
    EXPECT_EQ(units, total) << seed;
  }
}

}  // namespace

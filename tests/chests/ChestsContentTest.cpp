/*
 * Feeds JSON to the chest content reader and checks the ChestsGlobalConfig that comes back, along
 * with the errors logged on the way. The fixture supplies the item lookup, which knows a single
 * card, so gold has to be resolved from the content itself. A log capture is opened before each
 * read, because the reader reports faults through the log and still returns a usable config.
 * Values read into the underscored fields reach the runtime ones through a call to Load.
 */
#include "chests/ChestsContent.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chests/GoldItemConfig.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace {

using eng::log::Level;
using nlohmann::json;
using Strings = std::vector<std::string>;

// A card stand-in: the lookup hands out items the chests do not own.
class TestCard : public ItemConfig {
 public:
  void Collect(int amount) override { collected += amount; }
  int collected = 0;
};

class ChestsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    card_->ID = "Melee_A";
    // Any other ID gives null: that makes "Ghost" an unknown item, and it means "Coins" can only
    // be found through the file's own GoldConfig. The lambda captures the fixture, so lookup_ must
    // not be called after the fixture is gone.
    lookup_ = [this](std::string_view id) -> std::shared_ptr<ItemConfig> {
      return id == card_->ID ? card_ : nullptr;
    };
  }
  void TearDown() override { eng::Engine::Reset(); }

  std::shared_ptr<TestCard> card_ = std::make_shared<TestCard>();
  chests::ItemLookup lookup_;
};

TEST_F(ChestsContentTest, ReadsAWholeFile) {
  const json root = json::parse(R"({
    "MaxChests": 3, "_lootUpgradePercent": 0.2,
    "GoldConfig": {"ID": "Coins", "Name": "Coins", "Icon": "Icon_Coin"},
    "_configs": [
      {"ID": "Wood", "Name": "Wooden", "Rarity": "Rare", "duration": 5.5, "DifferentItemCount": 2,
       "IconClosed": "Wood_Closed", "IconOpened": "Wood_Open",
       "CardAmountCurve": [{"time": 0, "value": 2}, {"time": 10, "value": 12}],
       "MoneyAmountCurve": [{"time": 0, "value": 40}],
       "ForcedRarities": [{"Rarity": "Epic", "percent": 0.25}],
       "ForcedLoot": [{"Config": "Coins", "Amount": 100}, {"Config": "Melee_A", "Amount": 3}]},
      {"ID": "Gold_Chest", "duration": 60}],
    "_defaultChest": "Wood", "_freeChest": "Gold_Chest",
    "_chestCycleIDs": ["Wood", "Gold_Chest"], "_chestTutorialCycle": ["Wood"],
    "_LootableConfigs": ["Melee_A", "Coins"]})");
  eng::log::Capture log;
  ChestsGlobalConfig config = chests::ReadChests(root, "chests/chests.json", lookup_);
  EXPECT_EQ(log.Count(Level::Error), 0);
  EXPECT_EQ(config.MaxChests, 3);
  EXPECT_EQ(config._lootUpgradePercent, 0.2f);
  ASSERT_TRUE(dynamic_cast<GoldItemConfig*>(config.GoldConfig.get()));
  EXPECT_EQ(config.GoldConfig->Icon, "Icon_Coin");
  ASSERT_EQ(config._configs.size(), 2u);
  const ChestConfig& wood = *config._configs[0];
  EXPECT_EQ(wood.Name, "Wooden");
  EXPECT_EQ(wood.Rarity, Rarity::Rare);
  EXPECT_EQ(wood.duration, 5.5f);
  EXPECT_EQ(wood.DifferentItemCount, 2);
  EXPECT_EQ(wood.IconOpened, "Wood_Open");
  // 5 lies halfway between the keys (0, 2) and (10, 12), so the value is 2 + 10 * 0.5 = 7. The
  // coin curve below has a single key and holds its 40 even at 99.
  EXPECT_EQ(wood.CardAmountCurve.Evaluate(5.0f), 7.0f);
  EXPECT_EQ(wood.MoneyAmountCurve.Evaluate(99.0f), 40.0f);
  ASSERT_EQ(wood.ForcedRarities.size(), 1u);
  EXPECT_EQ(wood.ForcedRarities[0].Rarity, Rarity::Epic);
  EXPECT_EQ(wood.ForcedRarities[0].percent, 0.25f);
  ASSERT_EQ(wood.ForcedLoot.size(), 2u);
  // Shared pointers compare by address, so the forced loot must be the very object held in
  // GoldConfig, not a second item with the same ID.
  EXPECT_EQ(wood.ForcedLoot[0].Config, config.GoldConfig);
  EXPECT_EQ(wood.ForcedLoot[1].Config, card_);
  EXPECT_EQ(wood.ForcedLoot[1].Amount, 3);
  EXPECT_EQ(config.DefaultChest(), config._configs[0]);
  EXPECT_EQ(config.FreeChest(), config._configs[1]);
  EXPECT_EQ(config._LootableConfigs, (std::vector<ChestsGlobalConfig::Item>{card_, config.GoldConfig}));

  config.Load();
  EXPECT_EQ(config.ChestCycleIDs, (Strings{"Wood", "Gold_Chest"}));
  EXPECT_EQ(config.LootUpgradePercent, 0.2f);
  config.LootableConfigs[0]->Collect(2);  // the pool's card is the lookup's own
  EXPECT_EQ(card_->collected, 2);
}

TEST_F(ChestsContentTest, EachFaultNamesItsEntryAndADefaultStands) {
  const json root = json::parse(R"({
    "MaxChests": 0, "_lootUpgradePercent": 1.5,
    "_configs": [{"ID": "Wood", "duration": -1, "ForcedLoot": [{"Config": "Ghost", "Amount": 1}]},
                 {"Name": "No ID"}, 7],
    "_defaultChest": "Iron",
    "_LootableConfigs": ["Melee_A", "Ghost"]})");
  eng::log::Capture log;
  ChestsGlobalConfig config = chests::ReadChests(root, "chests.json", lookup_);
  const struct {
    const char* fragment;
  } expected[] = {
      {"chests.json: MaxChests 0 is below 1; 4 stands"},
      {"chests.json: _lootUpgradePercent 1.5 is a chance, 0 to 1; 1 stands"},
      {"chests.json: no \"GoldConfig\" object"},
      {"chests.json: _configs[0]: duration -1 minutes is negative"},
      {"chests.json: _configs[0].ForcedLoot[0].Config: no item \"Ghost\""},
      {"chests.json: _configs[1]: the chest kind has no \"ID\""},
      {"chests.json: _configs[2]"},
      {"chests.json: _defaultChest: no chest kind \"Iron\""},
      {"chests.json: _freeChest: no chest kind \"\""},
      {"chests.json: _LootableConfigs[1]: no item \"Ghost\""},
  };
  for (const auto& e : expected) EXPECT_TRUE(log.Contains(Level::Error, e.fragment)) << e.fragment;
  // The equal count rules out errors beyond the ten listed; the cycle lists, also absent from this
  // JSON, add none.
  EXPECT_EQ(log.Count(Level::Error), static_cast<int>(std::size(expected)));
  EXPECT_EQ(config.MaxChests, 4);
  EXPECT_EQ(config._lootUpgradePercent, 1.0f);
  ASSERT_TRUE(config.GoldConfig);
  EXPECT_EQ(config.GoldConfig->ID, "Gold");
  // Only the first entry survives: a bad field costs that field alone, here the duration becomes 0
  // and the forced loot is dropped, while an entry without an ID or one that is no object is left
  // out whole.
  ASSERT_EQ(config._configs.size(), 1u);
  EXPECT_EQ(config._configs[0]->duration, 0.0f);
  EXPECT_TRUE(config._configs[0]->ForcedLoot.empty());
  // Load has not run, so no other kind stands in yet for the unknown "Iron".
  EXPECT_FALSE(config.DefaultChest());
  EXPECT_EQ(config._LootableConfigs, (std::vector<ChestsGlobalConfig::Item>{card_}));
}

TEST_F(ChestsContentTest, AMissingFileGivesAnEmptyConfigWithTheCoinItem) {
  eng::log::Capture log;
  ChestsGlobalConfig config = chests::LoadChests(lookup_, "/nonexistent/chests.json");
  EXPECT_TRUE(log.Contains(Level::Error, "/nonexistent/chests.json"));
  EXPECT_TRUE(config._configs.empty());
  ASSERT_TRUE(config.GoldConfig);
  config.Load();  // and loads without a fault
  EXPECT_TRUE(config.ChestCycleIDs.empty());
}

}  // namespace

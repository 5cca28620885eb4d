/*
 * Fills the raw underscore lists of a DeckGlobalConfig by hand, runs Load and checks the tables
 * derived from them: cards by ID, type and rarity, level rows, stat icons and start levels. The
 * lists are the input and the lookups only follow them after a Load, so a test that edits a list
 * has to load again before it reads. The later tests need no Load, because they ask the card
 * objects directly for their stats, type texts and collecting.
 */
#include "cards/DeckGlobalConfig.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cards/DeckCardMeleeConfig.h"
#include "cards/DeckCardRangeConfig.h"
#include "cards/DeckCardWeaponConfig.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace {

using eng::log::Level;
using StatsType = DeckCardGenericConfig::StatsType;

class DeckGlobalConfigTest : public ::testing::Test {
 protected:
  // The engine reset also empties the static CollectCards hook, which belongs to the class and
  // would otherwise carry over from one test to the next.
  void SetUp() override { eng::Engine::Reset(); }
  void TearDown() override { eng::Engine::Reset(); }

  template <class T>
  std::shared_ptr<T> Card(const std::string& id, Rarity rarity = Rarity::Common) {
    auto card = std::make_shared<T>();
    card->ID = id;
    card->Rarity = rarity;
    // Only the raw list grows here. Call order becomes content order, which decides the order
    // inside the type and rarity lists and which of two equal IDs comes later.
    config._configs.push_back(card);
    return card;
  }

  DeckGlobalConfig config;
};

TEST_F(DeckGlobalConfigTest, LoadBuildsTheLookupsAndTheShortestLevelTable) {
  const auto sword = Card<DeckCardMeleeConfig>("Sword");
  const auto archer = Card<DeckCardRangeConfig>("Archer", Rarity::Rare);
  const auto cannon = Card<DeckCardWeaponConfig>("Cannon", Rarity::Rare);
  const auto sword2 = Card<DeckCardMeleeConfig>("Sword", Rarity::Epic);  // a duplicate ID
  // Gives the three level lists different lengths: 10 costs, 12 card counts and 11 experience
  // values. A row needs all three, so Load stops at 10, and row 9 reads 100 + 9, 2 * 9 and 10 * 9.
  for (int i = 0; i < 12; ++i) {
    if (i < 10) config._levelsCost.push_back(100 + i);
    config._levelsCards.push_back(2 * i);
    if (i < 11) config._levelsXPGiven.push_back(10 * i);
  }
  config._startLevelPerRarity = {0, 2, 4, 6};
  config._statsIcons = {{StatsType::Damage, "a"}, {StatsType::HP, "b"}, {StatsType::Damage, "c"}};

  eng::log::Capture log;
  config.Load();
  EXPECT_EQ(log.Count(Level::Error), 0);  // a duplicate ID is not reported

  ASSERT_EQ(config.Levels.size(), 10u);
  EXPECT_EQ(config.Levels[9].Cost, 109);
  EXPECT_EQ(config.Levels[9].CardsNeeded, 18);
  EXPECT_EQ(config.Levels[9].XPGiven, 90);

  using Cards = std::vector<DeckGlobalConfig::Card>;
  EXPECT_EQ(config.ConfigsDic.size(), 3u);
  EXPECT_EQ(config.ConfigsDic.at("Sword"), sword2);  // the later card wins the lookup, the lists keep both
  EXPECT_EQ(config.ConfigsTypeDic.at("DeckCardMeleeConfig"), (Cards{sword, sword2}));
  EXPECT_EQ(config.ConfigsTypeDic.at("DeckCardRangeConfig"), (Cards{archer}));
  EXPECT_EQ(config.ConfigsTypeDic.at("DeckCardWeaponConfig"), (Cards{cannon}));
  EXPECT_EQ(config.ConfigsRarityDic.at(Rarity::Rare), (Cards{archer, cannon}));
  EXPECT_EQ(config.ConfigsRarityDic.at(Rarity::Epic), (Cards{sword2}));
  EXPECT_EQ(config.ConfigsRarityDic.count(Rarity::Legendary), 0u);
  EXPECT_EQ(config.StatsIcons.at(StatsType::Damage), "c");
  EXPECT_EQ(config.StatsIcons.at(StatsType::HP), "b");
  EXPECT_EQ(config.StartLevelPerRarity, (std::vector<int>{0, 2, 4, 6}));

  // A second Load starts from scratch, and sees the tooling's new lists.
  config._configs.pop_back();
  // Two costs are now the shortest list, so the table shrinks from 10 rows to 2 although the other
  // lists are untouched. With the Epic duplicate popped, "Sword" resolves to the first card again.
  config.SetLevelCost({5, 6});
  config.Load();
  EXPECT_EQ(config.ConfigsDic.at("Sword"), sword);
  EXPECT_EQ(config.ConfigsTypeDic.at("DeckCardMeleeConfig"), (Cards{sword}));
  EXPECT_EQ(config.ConfigsRarityDic.count(Rarity::Epic), 0u);
  // Archer and Cannon were already filed under Rare by the first Load; appending without clearing
  // would make this 4.
  EXPECT_EQ(config.ConfigsRarityDic.at(Rarity::Rare).size(), 2u);
  ASSERT_EQ(config.Levels.size(), 2u);
  EXPECT_EQ(config.Levels[1].Cost, 6);
  EXPECT_EQ(config.StatsIcons.size(), 2u);
}

TEST_F(DeckGlobalConfigTest, StartLevelIsClampedAndAnEmptyListGivesZeroWithAnError) {
  // Rarity is the index into this list: Common reads entry 0, Rare entry 1, and Legendary (3) is
  // clamped to entry 1, which holds 3.
  config._startLevelPerRarity = {0, 3};
  config.Load();
  EXPECT_EQ(config.StartLevel(Rarity::Common), 0);
  EXPECT_EQ(config.StartLevel(Rarity::Rare), 3);
  EXPECT_EQ(config.StartLevel(Rarity::Legendary), 3);  // beyond the list: its last entry

  config._startLevelPerRarity.clear();
  eng::log::Capture log;
  config.Load();
  EXPECT_TRUE(log.Contains(Level::Error, "_startLevelPerRarity is empty"));
  EXPECT_EQ(config.StartLevel(Rarity::Epic), 0);
}

struct StatRow {
  StatsType type;
  float current, next;
  const char* tip;
};

void ExpectStats(const std::vector<DeckCardGenericConfig::StatInfo>& stats,
                 const std::vector<StatRow>& expected) {
  // Has to be an ASSERT: on a length mismatch it leaves the helper before the loop can index past
  // the shorter list.
  ASSERT_EQ(stats.size(), expected.size());
  for (std::size_t i = 0; i < stats.size(); ++i) {
    EXPECT_EQ(stats[i].StatsType, expected[i].type) << i;
    EXPECT_EQ(stats[i].CurrentValue, expected[i].current) << i;
    EXPECT_EQ(stats[i].NextValue, expected[i].next) << i;
    EXPECT_EQ(stats[i].ToolTip, expected[i].tip) << i;
  }
}

TEST_F(DeckGlobalConfigTest, StatsAreTruncatedWhereWholeAndInTheirOrder) {
  DeckCardMeleeConfig melee;
  // Current is the curve at the given level and next is the curve one level up: 41.9 at 3 and 55.2
  // at 4 become 41 and 55. Speed keeps its fraction, and its single key gives 1.25 at both levels.
  melee.DamageCurve = eng::Curve::Linear(3.0f, 41.9f, 4.0f, 55.2f);
  melee.SpeedCurve = eng::Curve{{0.0f, 1.25f}};
  melee.HPCurve = eng::Curve::Linear(3.0f, -1.5f, 4.0f, 99.99f);  // towards zero: -1, not -2
  melee.AmountCurve = eng::Curve::Linear(0.0f, 2.0f, 10.0f, 7.0f);
  ExpectStats(melee.GetStats(3.0f), {
                                        {StatsType::Damage, 41.0f, 55.0f, "Damage per attack"},
                                        {StatsType::Speed, 1.25f, 1.25f, "attack per seconds"},
                                        {StatsType::HP, -1.0f, 99.0f, "Hit points"},
                                        {StatsType::Amount, 3.0f, 4.0f, "Quantity of soldiers"},  // 3.5, 4
                                    });

  DeckCardWeaponConfig weapon;
  weapon.DamageCurve = eng::Curve::Linear(0.0f, 10.0f, 1.0f, 20.5f);
  weapon.SpeedCurve = eng::Curve::Linear(0.0f, 2.5f, 1.0f, 2.25f);
  weapon.RangeCurve = eng::Curve::Linear(0.0f, 3.5f, 1.0f, 4.75f);
  // Damage drops its fraction (20.5 gives 20), while reload time and range keep theirs. Next speed
  // is lower than current here, so the rows must not assume that values grow with level.
  ExpectStats(weapon.GetStats(0.0f), {
                                         {StatsType::Damage, 10.0f, 20.0f, "Default damage per hit"},
                                         {StatsType::Speed, 2.5f, 2.25f, "Reload time in seconds"},
                                         {StatsType::Range, 3.5f, 4.75f, "Default area of effect range"},
                                     });
}

TEST_F(DeckGlobalConfigTest, TypeTextsAndTypeKeys) {
  const DeckCardMeleeConfig melee;
  const DeckCardRangeConfig range;
  const DeckCardWeaponConfig weapon;
  const DeckCardSoldierConfig soldier;
  const std::pair<const DeckCardGenericConfig*, const char*> cases[] = {
      {&melee, "MELEE"}, {&range, "RANGED"}, {&weapon, "WEAPONS"}, {&soldier, ""}};
  for (const auto& [card, text] : cases) EXPECT_EQ(card->TypeToText(), text) << card->CardType();
  EXPECT_EQ(soldier.CardType(), "DeckCardSoldierConfig");
}

TEST_F(DeckGlobalConfigTest, CollectGoesThroughTheDeckHookAndIsQuietWithoutIt) {
  const auto card = Card<DeckCardRangeConfig>("Archer");
  card->Collect(3);  // no deck yet: nothing happens
  std::vector<std::pair<std::string, int>> collected;
  DeckCardGenericConfig::CollectCards = [&](const std::string& id, int amount) {
    collected.emplace_back(id, amount);
  };
  // Calls through the base type, as code that only knows items would, and still has to reach the
  // hook with the card's own ID. The earlier Collect(3) was dropped rather than queued, so just
  // the 2 arrives.
  ItemConfig& item = *card;
  item.Collect(2);
  EXPECT_EQ(collected, (std::vector<std::pair<std::string, int>>{{"Archer", 2}}));
  eng::Engine::Reset();
  EXPECT_FALSE(DeckCardGenericConfig::CollectCards);
}

}  // namespace

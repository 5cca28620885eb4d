#include "chests/ChestsGlobalConfig.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chests/ChestsContent.h"
#include "chests/GoldItemConfig.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace {

using eng::log::Level;
using Strings = std::vector<std::string>;

// The curves stay empty, which lets the setter test see which kind was written; the duration tells
// two kinds with the same ID apart.
std::shared_ptr<ChestConfig> Kind(const std::string& id, float duration = 5.0f) {
  auto chest = std::make_shared<ChestConfig>();
  chest->ID = id;
  chest->duration = duration;
  return chest;
}

class ChestsGlobalConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Engine::Reset(); }
  void TearDown() override { eng::Engine::Reset(); }
};

TEST_F(ChestsGlobalConfigTest, LoadValidatesBothCyclesAgainstTheKinds) {
  struct Case {
    const char* name;
    Strings authored;
    Strings loaded;
    int errors;
  };
  // A bad entry is replaced in place, so the length and the other positions stay: Silver, Bogus,
  // Silver becomes Silver, Wood, Silver. A kind may occur more than once.
  const Case cases[] = {
      {"valid", {"Wood", "Silver", "Wood"}, {"Wood", "Silver", "Wood"}, 0},
      {"invalid middle entry", {"Silver", "Bogus", "Silver"}, {"Silver", "Wood", "Silver"}, 1},
      {"empty", {}, {}, 0},
      {"only invalid", {"", "wood"}, {"Wood", "Wood"}, 2},  // IDs match exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChestsGlobalConfig config;
    config._configs = {Kind("Wood"), Kind("Silver")};
    config._defaultChest = config._configs[0];
    // Set so that Load does not log a missing free chest, which would upset the error count.
    config._freeChest = config._configs[1];
    config._chestCycleIDs = c.authored;
    config._chestTutorialCycle = c.authored;
    eng::log::Capture log;
    config.Load();
    EXPECT_EQ(config.ChestCycleIDs, c.loaded);
    EXPECT_EQ(config.ChestTutorialCycle, c.loaded);
    EXPECT_EQ(log.Count(Level::Error), 2 * c.errors);  // once per cycle
    if (c.errors == 1) {
      EXPECT_TRUE(log.Contains(Level::Error, "Invalid chest ID : Bogus"));
    }
  }
}

TEST_F(ChestsGlobalConfigTest, DuplicateIdsLookUpTheLaterKindButTheSettersChangeTheEarlier) {
  ChestsGlobalConfig config;
  config._configs = {Kind("Wood", 1.0f), Kind("Wood", 2.0f)};
  config._defaultChest = config._configs[1];
  config.Load();
  // Both kinds share one key, and the duration of 2 shows that the later one took it.
  ASSERT_EQ(config.Configs.size(), 1u);
  EXPECT_EQ(config.Configs.at("Wood")->duration, 2.0f);

  const eng::Curve coins = eng::Curve::Linear(0, 10, 10, 100);
  const eng::Curve cards = eng::Curve::Linear(0, 2, 10, 20);
  config.SetChestGoldCurve("Wood", coins);
  config.SetChestCardCurve("Wood", cards);
  EXPECT_EQ(config._configs[0]->MoneyAmountCurve.Keys(), coins.Keys());
  EXPECT_EQ(config._configs[0]->CardAmountCurve.Keys(), cards.Keys());
  EXPECT_TRUE(config._configs[1]->MoneyAmountCurve.Empty());
  EXPECT_TRUE(config._configs[1]->CardAmountCurve.Empty());

  // Opened only now because Load has already logged the missing free chest, so the count of 2 is
  // one error per setter call on the unknown ID.
  eng::log::Capture log;
  config.SetChestGoldCurve("Iron", cards);
  config.SetChestCardCurve("Iron", coins);
  EXPECT_TRUE(log.Contains(Level::Error, "Chest not found : Iron"));
  EXPECT_EQ(log.Count(Level::Error), 2);
  EXPECT_EQ(config._configs[0]->MoneyAmountCurve.Keys(), coins.Keys());
}

TEST_F(ChestsGlobalConfigTest, AMissingDefaultOrFreeChestIsReportedAndADefaultServes) {
  // Not among the kinds: it is added, so the cycle entry that falls back on it names a kind.
  {
    ChestsGlobalConfig config;
    config._configs = {Kind("Wood")};
    config._defaultChest = Kind("Stray");
    config._chestCycleIDs = {"Bogus"};
    eng::log::Capture log;
    config.Load();
    EXPECT_TRUE(log.Contains(Level::Error, "Default chest \"Stray\" is not among the chest kinds"));
    EXPECT_EQ(config.ChestCycleIDs, Strings{"Stray"});
    EXPECT_EQ(config.Configs.at("Stray"), config.DefaultChest());
    EXPECT_TRUE(log.Contains(Level::Error, "No free chest; \"Stray\" stands in"));
    EXPECT_EQ(config.FreeChest(), config.DefaultChest());
  }
  // None at all: the first kind stands in; with no kinds an invalid entry is dropped.
  {
    ChestsGlobalConfig config;
    config._configs = {Kind("Wood"), Kind("Silver")};
    config._chestCycleIDs = {"Bogus", "Silver"};
    eng::log::Capture log;
    config.Load();
    EXPECT_TRUE(log.Contains(Level::Error, "No default chest; \"Wood\" stands in"));
    EXPECT_EQ(config.ChestCycleIDs, (Strings{"Wood", "Silver"}));
    // The kind that stands in as the default also serves as the free chest.
    EXPECT_EQ(config.FreeChest(), config._configs[0]);
  }
  {
    ChestsGlobalConfig config;
    config._chestCycleIDs = {"Bogus"};
    config.Load();
    EXPECT_TRUE(config.ChestCycleIDs.empty());
    EXPECT_FALSE(config.FreeChest());
  }
}

TEST_F(ChestsGlobalConfigTest, ASecondLoadStartsFresh) {
  ChestsGlobalConfig config;
  config._configs = {Kind("Wood"), Kind("Silver")};
  config._defaultChest = config._configs[0];
  config._chestCycleIDs = {"Silver"};
  config._LootableConfigs = {std::make_shared<GoldItemConfig>()};
  config._lootUpgradePercent = 0.25f;
  config.Load();
  // Removing Silver leaves the authored cycle naming a kind that is gone, so the second Load must
  // replace it with Wood. The loot pool still has one item afterwards because Load rebuilds it
  // instead of appending.
  config._configs.pop_back();
  config.Load();
  EXPECT_EQ(config.Configs.size(), 1u);
  EXPECT_EQ(config.ChestCycleIDs, Strings{"Wood"});
  EXPECT_EQ(config.LootableConfigs.size(), 1u);
  EXPECT_EQ(config.LootUpgradePercent, 0.25f);
}

}  // namespace

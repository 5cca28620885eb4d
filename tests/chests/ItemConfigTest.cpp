/*
 * Checks how an item is read from JSON and what collecting gold does to the player's coins.
 * Reading has two outcomes: a faulty optional field is logged and leaves the default in place,
 * while a missing or empty ID makes the whole read fail. The log capture shows that the messages
 * carry the file and entry given to the Reader.
 */
#include "chests/ItemConfig.h"

#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chests/GoldItemConfig.h"
#include "chests/Rarity.h"
#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace {

using eng::log::Level;
using nlohmann::json;

// Resets the engine on both sides of a test, so that state such as the coin total does not pass
// from one test to the next.
class ItemConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Engine::Reset(); }
  void TearDown() override { eng::Engine::Reset(); }
};

TEST(RarityTest, NamesRoundTripAndUnknownNamesAreRejected) {
  for (int i = 0; i < kRarityCount; ++i) {
    const auto rarity = static_cast<Rarity>(i);
    EXPECT_EQ(RarityFromText(RarityToText(rarity)), rarity);
  }
  EXPECT_EQ(RarityToText(Rarity::Legendary), "Legendary");
  EXPECT_EQ(RarityFromText("common"), std::nullopt);  // names are exact
  EXPECT_EQ(RarityFromText("Mythic"), std::nullopt);
  // kRarityCount is one past the last valid value, so this takes the fallback for values outside
  // the enum.
  EXPECT_EQ(RarityToText(static_cast<Rarity>(kRarityCount)), "?");
}

TEST_F(ItemConfigTest, ReadsEveryFieldAndKeepsDefaultsForBadOnes) {
  const json full = json::parse(R"({"ID": "Gold", "Name": "Coins", "Description": "Shiny", "Icon": "coin",
      "Rarity": "Epic", "MinLevelRequired": 3, "Disabled": true})");
  GoldItemConfig item;
  eng::log::Capture log;
  ASSERT_TRUE(ReadItemConfig(eng::content::Reader(full, "items.json: Items[0]"), item));
  EXPECT_EQ(item.ID, "Gold");
  EXPECT_EQ(item.Name, "Coins");
  EXPECT_EQ(item.Description, "Shiny");
  EXPECT_EQ(item.Icon, "coin");
  EXPECT_EQ(item.Rarity, Rarity::Epic);
  EXPECT_EQ(item.MinLevelRequired, 3);
  EXPECT_TRUE(item.Disabled);
  EXPECT_EQ(log.Count(Level::Error), 0);

  // The level is the string "3", not a number, so it is refused rather than converted and the
  // field stays at 0.
  const json bad = json::parse(R"({"ID": "X", "Rarity": "Mythic", "MinLevelRequired": "3"})");
  GoldItemConfig other;
  ASSERT_TRUE(ReadItemConfig(eng::content::Reader(bad, "items.json: Items[1]"), other));
  EXPECT_EQ(other.Rarity, Rarity::Common);
  EXPECT_EQ(other.MinLevelRequired, 0);
  EXPECT_TRUE(log.Contains(Level::Error, "items.json: Items[1]: unknown rarity \"Mythic\""));
  EXPECT_TRUE(log.Contains(Level::Error, "MinLevelRequired"));
}

TEST_F(ItemConfigTest, AnItemWithoutIdIsRejected) {
  // The three inputs are an object without the key, one with an empty ID, and an array in place of
  // an object.
  for (const char* text : {R"({"Name": "Nameless"})", R"({"ID": ""})", R"([1])"}) {
    SCOPED_TRACE(text);
    const json object = json::parse(text);
    GoldItemConfig item;
    eng::log::Capture log;
    EXPECT_FALSE(ReadItemConfig(eng::content::Reader(object, "items.json: Items[2]"), item));
    EXPECT_TRUE(log.Contains(Level::Error, "items.json: Items[2]"));
  }
}

TEST_F(ItemConfigTest, GoldCollectAddsCoinsClampedToTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int before, amount, after;
  };
  // 10 - 11 would be -1 and is held at 0; kMax - 1 + 5 does not fit an int and is held at kMax.
  // The sum therefore has to be formed or bounded without int overflow.
  for (const Case c : {Case{10, 5, 15}, Case{10, -4, 6}, Case{10, -11, 0},
                       Case{0, std::numeric_limits<int>::min(), 0}, Case{kMax - 1, 5, kMax}}) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.amount);
    DataManager::SetCoins(c.before);
    GoldItemConfig gold;
    ItemConfig& item = gold;  // collected through the base, as chests do
    item.Collect(c.amount);
    EXPECT_EQ(DataManager::Coins(), c.after);
  }
}

}  // namespace

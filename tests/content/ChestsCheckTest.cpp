/*
 * Runs CheckChests on the game's own asset folder and on temporary folders written from two small
 * JSON fixtures. The fixtures together break no rule, so a case that makes one edit to fresh
 * copies of them can demand exactly one problem and look for its text. The last test leaves the
 * card file out and shows which rules still speak then.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ContentCheck.h"
#include "TempAssets.h"
#include "chests/ChestsContent.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ChestsCheckTest : public TempAssetsTest {
 protected:
  // An assets folder with this chest file and, unless null, this card file.
  const fs::path& Assets(const json& chests, const json& cards) {
    FreshAssets();
    Write("chests/chests.json", chests);
    // A null card value leaves the file out altogether. CheckChests looks for the file itself to
    // decide whether unknown pool items and a missing Common item count as problems.
    if (!cards.is_null()) Write("cards/cards.json", cards);
    return dir_;
  }
};

// Keeps each chest rule with little to spare: the one ForcedRarities share is 0.5, both cycles
// name only Wood or Free, and each DifferentItemCount is at least 1. A case can therefore break
// one rule by a single edit.
json Chests() {
  return json::parse(R"({
    "GoldConfig": {"ID": "Gold"},
    "_configs": [{"ID": "Wood", "duration": 5, "DifferentItemCount": 2,
                  "ForcedRarities": [{"Rarity": "Rare", "percent": 0.5}]},
                 {"ID": "Free", "DifferentItemCount": 1}],
    "_defaultChest": "Wood", "_freeChest": "Free",
    "_chestCycleIDs": ["Wood", "Free"], "_chestTutorialCycle": ["Wood"],
    "_LootableConfigs": ["Card_Common", "Card_Rare"]})");
}

// Card_Common alone meets the rule of a Common item for every level; Card_Rare fails it by its
// rarity and its level. Gating, disabling or unlisting that one card is thus enough to break the
// rule.
json Cards() {
  return json::parse(R"({"_configs": [{"ID": "Card_Common", "Rarity": "Common"},
                                       {"ID": "Card_Rare", "Rarity": "Rare", "MinLevelRequired": 2}]})");
}

TEST_F(ChestsCheckTest, TheGamesChestContentLoadsCleanAndBreaksNoRule) {
  const fs::path assets = eng::content::AssetsDir();
  EXPECT_TRUE(fs::exists(assets / "chests/chests.json"));
  const std::vector<std::string> problems = contentcheck::CheckChests(assets);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(ChestsCheckTest, EachBrokenRuleIsNamed) {
  // The untouched fixtures must pass first, or the count of one problem in each case below would
  // prove nothing. The failure message checks the folder that the condition has just written.
  ASSERT_TRUE(contentcheck::CheckChests(Assets(Chests(), Cards())).empty())
      << Lines(contentcheck::CheckChests(dir_));
  struct Case {
    const char* expected;
    std::function<void(json& chests, json& cards)> breakIt;
  };
  // The expected text is searched for anywhere in the problem, so it may be cut short or start
  // after the path.
  const Case cases[] = {
      {"chests/chests.json: _chestCycleIDs[1]: no chest kind \"Iron\"",
       [](json& c, json&) { c["_chestCycleIDs"][1] = "Iron"; }},
      {"chests/chests.json: _chestTutorialCycle[0]: no chest kind \"wood\"",
       [](json& c, json&) { c["_chestTutorialCycle"][0] = "wood"; }},
      {"chests/chests.json: _defaultChest: no chest kind \"Iron\"",
       [](json& c, json&) { c["_defaultChest"] = "Iron"; }},
      {"chests/chests.json: _freeChest: no chest kind \"\"", [](json& c, json&) { c.erase("_freeChest"); }},
      {"chests/chests.json: _configs[2]: chest ID \"Wood\" is given twice (first at _configs[0])",
       [](json& c, json&) {
         // The repeated kind carries a DifferentItemCount of 1 because a missing one is read as 0,
         // which would add a second problem.
         c["_configs"].push_back({{"ID", "Wood"}, {"DifferentItemCount", 1}});
       }},
      {"chests/chests.json: _configs[0].ForcedRarities[1]: percent 1.5 is a fraction",
       [](json& c, json&) {
         // A share outside 0 to 1 also switches off the check of the sum, so 0.5 + 1.5 = 2 is not
         // reported as well.
         c["_configs"][0]["ForcedRarities"].push_back({{"Rarity", "Epic"}, {"percent", 1.5}});
       }},
      {"chests/chests.json: _configs[0].ForcedRarities: the shares add up to 1.25",
       [](json& c, json&) {
         // 0.5 + 0.75 = 1.25: each share is a valid fraction, only the sum goes over 1.
         c["_configs"][0]["ForcedRarities"].push_back({{"Rarity", "Epic"}, {"percent", 0.75}});
       }},
      {"chests/chests.json: _LootableConfigs[2]: \"Card_Rare\" is listed twice",
       [](json& c, json&) { c["_LootableConfigs"].push_back("Card_Rare"); }},
      {"chests/chests.json: _LootableConfigs[2]: no item \"Card_Epic\"",
       [](json& c, json&) { c["_LootableConfigs"].push_back("Card_Epic"); }},
      {"chests/chests.json: _configs[1]: DifferentItemCount 0 allows no distinct card",
       [](json& c, json&) { c["_configs"][1]["DifferentItemCount"] = 0; }},
      {"chests/chests.json: GoldConfig: ID \"Card_Rare\" is also a card's",
       [](json& c, json&) { c["GoldConfig"]["ID"] = "Card_Rare"; }},
      {"chests/chests.json: _configs[1]: the chest kind has no \"ID\"",
       [](json& c, json&) {
         c["_configs"][1].erase("ID");
         // Without its ID the second kind no longer answers to "Free", so what pointed at it moves
         // to Wood; otherwise those references would be reported too.
         c["_freeChest"] = "Wood";
         c["_chestCycleIDs"] = {"Wood"};
       }},
      // The only Common card is gated, disabled or missing from the pool.
      {"no Common item that can drop at every level",
       [](json&, json& k) { k["_configs"][0]["MinLevelRequired"] = 1; }},
      {"no Common item that can drop at every level",
       [](json&, json& k) { k["_configs"][0]["Disabled"] = true; }},
      {"no Common item that can drop at every level",
       [](json& c, json&) {
         // The coin item does not count as a Common drop, so listing Gold beside the rare card
         // leaves the rule broken.
         c["_LootableConfigs"] = {"Card_Rare", "Gold"};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    json chests = Chests(), cards = Cards();
    c.breakIt(chests, cards);
    const std::vector<std::string> problems = contentcheck::CheckChests(Assets(chests, cards));
    // The exact count shows a rule that fires on another rule's fault, and it guards the access to
    // the first problem below.
    ASSERT_EQ(problems.size(), 1u) << Lines(problems);
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
  }
}

TEST_F(ChestsCheckTest, WithoutCardContentThePoolsCardsAreStillToCome) {
  json chests = Chests();
  chests["_chestCycleIDs"][0] = "Iron";  // the other rules still hold
  const std::vector<std::string> problems = contentcheck::CheckChests(Assets(chests, nullptr));
  ASSERT_EQ(problems.size(), 1u) << Lines(problems);
  EXPECT_NE(problems[0].find("_chestCycleIDs[0]"), std::string::npos);
}

}  // namespace

/*
 * Tests the card check and the card reader, on the game's own files and on a small generated card
 * set. Cards() builds content that keeps every rule, and the broken-rule test changes one thing in
 * it per case, writes it to the temporary assets and looks for the expected line. Two further
 * tests cover the link from the chest pool to the deck and the objects the reader builds.
 */
#include <algorithm>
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
#include "cards/CardContent.h"
#include "cards/DeckCardMeleeConfig.h"
#include "cards/DeckCardWeaponConfig.h"
#include "chests/ChestsContent.h"
#include "chests/ChestsGlobalConfig.h"
#include "content/Scenes.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class CardContentCheckTest : public TempAssetsTest {
 protected:
  // Clears the temporary assets before writing, so nothing from an earlier case is left. The same
  // directory is returned on every call, and a path kept from before then refers to the new
  // content.
  fs::path Assets(const json& cards) {
    FreshAssets();
    Write(cards::kCardsFile, cards);
    return dir_;
  }
};

TEST_F(CardContentCheckTest, TheGamesCardsBreakNoRuleAndHoldEveryKindOfEachRarity) {
  const auto problems = contentcheck::CheckCards(eng::content::AssetsDir());
  EXPECT_TRUE(problems.empty()) << Lines(problems);

  // The config is loaded again here because CheckCards returns only its problems. Load has to run
  // before the dictionaries and the level table are read.
  DeckGlobalConfig config = cards::LoadCards();
  config.Load();
  EXPECT_EQ(config.ConfigsTypeDic.size(), 3u);
  EXPECT_EQ(config.ConfigsRarityDic.size(), 4u);
  EXPECT_FALSE(config.Levels.empty());
}

// The keys sit at 0 and 4, the lowest and highest level of the four-row table in Cards(), so v0
// and v1 are the values at the two ends.
json Curve(double v0, double v1) {
  return json::array({{{"time", 0}, {"value", v0}}, {{"time", 4}, {"value", v1}}});
}

// The smallest content that keeps every rule: one card of each type and rarity.
json Cards() {
  // Each rarity r adds three cards, so melee is at index 3r, range at 3r + 1 and weapon at 3r + 2.
  // The cases below rely on this: 4 is the Rare range card, 9 the Legendary melee card and 11 the
  // Legendary weapon.
  json configs = json::array();
  const char* rarities[] = {"Common", "Rare", "Epic", "Legendary"};
  for (int r = 0; r < 4; ++r) {
    const std::string n = std::to_string(r);
    for (const char* type : {"DeckCardMeleeConfig", "DeckCardRangeConfig"})
      configs.push_back({{"Type", type},
                         {"ID", std::string(type) + n},
                         {"Name", "N"},
                         {"Icon", "I"},
                         {"Rarity", rarities[r]},
                         {"IsDefault", r == 0},
                         {"Template", "Soldiers_Archers"},
                         {"DamageCurve", Curve(5, 9)},
                         {"HPCurve", Curve(20, 40)},
                         {"SpeedCurve", Curve(1, 2)},
                         {"AmountCurve", Curve(2, 5)}});
    configs.push_back({{"Type", "DeckCardWeaponConfig"},
                       {"ID", "Weapon" + n},
                       {"Name", "N"},
                       {"Icon", "I"},
                       {"Rarity", rarities[r]},
                       {"IsDefault", r == 0},
                       {"Template", "Weapon_Ballista"},
                       {"DamageCurve", Curve(5, 9)},
                       {"SpeedCurve", Curve(2, 1)},
                       {"RangeCurve", Curve(3, 4)}});
  }
  json icons = json::array();
  for (const char* stat : {"Damage", "HP", "Speed", "Amount", "Range"})
    icons.push_back({{"Info", stat}, {"Sprite", "S"}});
  // Four level-ups in each list and start levels 0 to 3, the highest start a table of four rows
  // allows.
  return {{"_startLevelPerRarity", {0, 1, 2, 3}},
          {"_levelsCost", {10, 20, 30, 40}},
          {"_levelsCards", {2, 4, 6, 8}},
          {"_levelsXPGiven", {1, 2, 3, 4}},
          {"_statsIcons", icons},
          {"_configs", configs}};
}

TEST_F(CardContentCheckTest, EachBrokenRuleIsReportedWithTheFileAndTheEntry) {
  // The unbroken content has to pass first; otherwise a problem found below might not come from
  // the change its case made.
  ASSERT_TRUE(contentcheck::CheckCards(Assets(Cards())).empty()) << Lines(contentcheck::CheckCards(dir_));

  struct Case {
    const char* rule;
    std::function<void(json&)> breakIt;
    std::string expected;  // a fragment of one problem
  };
  // In the AmountCurve case card 9 is Legendary, so level 3 is the first one tried. A straight
  // line from 1.5 to 0.9 would give 1.05 there and pass; the expected 0 depends on the curve
  // bending between its keys to a value below 1.
  const std::vector<Case> cases{
      {"a duplicate ID", [](json& c) { c["_configs"][4]["ID"] = "DeckCardMeleeConfig0"; },
       "cards/cards.json: _configs[4] (DeckCardMeleeConfig0): the ID is also _configs[0]'s"},
      {"an unknown card type", [](json& c) { c["_configs"][2]["Type"] = "DeckCardWeapon"; },
       "cards/cards.json: _configs[2]: \"DeckCardWeapon\" is no card type"},
      {"an unknown rarity", [](json& c) { c["_configs"][0]["Rarity"] = "Mythic"; },
       "_configs[0]: unknown rarity \"Mythic\""},
      {"a type with no card of a rarity", [](json& c) { c["_configs"][11]["Rarity"] = "Epic"; },
       "DeckCardWeaponConfig has no Legendary card"},
      {"two starters of a type", [](json& c) { c["_configs"][3]["IsDefault"] = true; },
       "DeckCardMeleeConfig has 2 starter cards"},
      {"a curve without keys", [](json& c) { c["_configs"][1]["HPCurve"] = json::array(); },
       "_configs[1] (DeckCardRangeConfig0): HPCurve has no keys"},
      {"a group of no soldiers at some level",
       [](json& c) { c["_configs"][9]["AmountCurve"] = Curve(1.5, 0.9); },
       "_configs[9] (DeckCardMeleeConfig3): AmountCurve gives 0 at level 3"},
      {"a reload time of 0", [](json& c) { c["_configs"][2]["SpeedCurve"] = Curve(1, 0); },
       "SpeedCurve gives 0 at level 4"},
      {"a template neither registered nor to come",
       [](json& c) { c["_configs"][5]["Template"] = "Soldiers_X"; },
       "_configs[5] (Weapon1): no template named \"Soldiers_X\""},
      {"level lists of different lengths", [](json& c) { c["_levelsXPGiven"].push_back(5); },
       "hold 4, 4 and 5 levels; the table keeps 4"},
      {"a start level past the table", [](json& c) { c["_startLevelPerRarity"][3] = 4; },
       "_startLevelPerRarity[3] is 4, outside the level table"},
      {"a start level missing", [](json& c) { c["_startLevelPerRarity"].erase(3); },
       "_startLevelPerRarity holds 3 entries"},
      {"a stat without an icon", [](json& c) { c["_statsIcons"].erase(4); }, "stat type Range has no icon"},
      {"a free level-up", [](json& c) { c["_levelsCost"][2] = 0; }, "level 2: a level-up costs"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the changes do not add up.
    json cards = Cards();
    c.breakIt(cards);
    const auto problems = contentcheck::CheckCards(Assets(cards));
    // One change can break several rules: the weapon with an unknown type also leaves its type
    // short of a Common card and a starter. So the expected text needs to be in one of the lines,
    // not in the only one.
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      return p.find(c.expected) != std::string::npos;
    });
    EXPECT_TRUE(found) << c.rule << ": expected \"" << c.expected << "\" among" << Lines(problems);
  }
  EXPECT_FALSE(contentcheck::CheckCards(dir_ / "nowhere").empty());  // no card file at all
}

TEST_F(CardContentCheckTest, TheChestPoolResolvesToTheGamesCards) {
  DeckGlobalConfig deck = cards::LoadCards();
  deck.Load();
  // The capture starts after the deck has loaded, so the count covers the chest file and its
  // lookups into the deck alone.
  eng::log::Capture log;
  ChestsGlobalConfig chests = chests::LoadChests(cards::ItemLookupFor(deck));
  chests.Load();
  EXPECT_EQ(log.Count(eng::log::Level::Error), 0);
  // Without this an empty pool would skip the loop and pass.
  ASSERT_FALSE(chests.LootableConfigs.empty());
  for (const auto& item : chests.LootableConfigs) {
    ASSERT_TRUE(item);
    // The comparison is between pointers, so a copy with equal fields would fail; at() throws on
    // an ID the deck does not hold, which fails the test as well.
    EXPECT_EQ(deck.ConfigsDic.at(item->ID), item) << item->ID;  // the very card, so Collect reaches the deck
  }
}

TEST_F(CardContentCheckTest, TheReaderBuildsEachKindWithItsCurves) {
  eng::log::Capture log;
  DeckGlobalConfig config = cards::ReadCards(Cards(), "cards.json");
  EXPECT_EQ(log.Count(eng::log::Level::Error), 0);
  ASSERT_EQ(config._configs.size(), 12u);
  const auto* melee = dynamic_cast<const DeckCardMeleeConfig*>(config._configs[0].get());
  ASSERT_NE(melee, nullptr);
  EXPECT_TRUE(melee->IsDefault);
  EXPECT_EQ(melee->Template, "Soldiers_Archers");
  // Time 4 is the curve's last key, so the value is the second argument of Curve(2, 5).
  EXPECT_FLOAT_EQ(melee->AmountCurve.Evaluate(4.0f), 5.0f);
  // Index 11 is the last card, the Legendary weapon; at time 0 its RangeCurve, built as Curve(3,
  // 4), gives the first key's 3.
  const auto* weapon = dynamic_cast<const DeckCardWeaponConfig*>(config._configs[11].get());
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->Rarity, Rarity::Legendary);
  EXPECT_FLOAT_EQ(weapon->RangeCurve.Evaluate(0.0f), 3.0f);

  // The same capture is still running, but it was found free of errors above, so the message
  // checked below comes from this second read.
  json noId = Cards();
  noId["_configs"][0].erase("ID");
  config = cards::ReadCards(noId, "cards.json");
  EXPECT_EQ(config._configs.size(), 11u);  // dropped, with an error
  EXPECT_TRUE(log.Contains(eng::log::Level::Error, "cards.json: _configs[0]: the item has no \"ID\""));
}

}  // namespace

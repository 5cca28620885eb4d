/*
 * Tests CheckProgression on the game's own progression file and on small files written for the
 * purpose. The first test also ties the file's shop tables to the defaults of IncrementalConfig,
 * so a change to one side needs the same change on the other. The other two cover what the check
 * reports for broken values and for a missing list, and what the reader then puts in the list's
 * place.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ContentCheck.h"
#include "TempAssets.h"
#include "platform/data/Content.h"
#include "progression/IncrementalConfig.h"
#include "progression/ProgressionContent.h"

namespace {

using nlohmann::json;

class ProgressionCheckTest : public TempAssetsTest {};

// Looks for a fragment anywhere in a message, so tests need not repeat the file name or the full
// wording.
bool Mentions(const std::vector<std::string>& problems, const std::string& fragment) {
  for (const std::string& p : problems)
    if (p.find(fragment) != std::string::npos) return true;
  return false;
}

TEST_F(ProgressionCheckTest, TheGamesContentIsTheShippedShopAndBreaksNoRule) {
  const auto assets = eng::content::AssetsDir();
  const auto problems = contentcheck::CheckProgression(assets);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
  // The content's shop tables are the remote record's shipped ones (damage already multiplied).
  const auto content = progression::LoadProgression((assets / progression::kProgressionFile).string());
  const IncrementalConfig shipped;
  EXPECT_EQ(content.Shop.CastleHealthPrice, shipped.CastlePrices);
  EXPECT_EQ(content.Shop.CastleHealthValue, shipped.CastleValues);
  EXPECT_EQ(content.Shop.WeaponDamagePrice, shipped.DamagePrices);
  EXPECT_EQ(content.Shop.WeaponFireratePrice, shipped.FireRatePrices);
  ASSERT_EQ(content.Shop.WeaponFirerateValue.size(), shipped.FireRateValues.size());
  // Compared with a small tolerance because these are fractional values. The size assertion above
  // keeps the index within both lists.
  for (std::size_t i = 0; i < shipped.FireRateValues.size(); ++i)
    EXPECT_NEAR(content.Shop.WeaponFirerateValue[i], shipped.FireRateValues[i], 1e-6f) << i;
  // The damage values are stored multiplied, so they are not compared with the shipped list; one
  // entry stands for them. at() throws if the list has fewer than 12 values.
  EXPECT_EQ(content.Shop.WeaponDamageValue.at(11), 104);
  EXPECT_FALSE(content.XP._xpForNextLevel.empty());
}

TEST_F(ProgressionCheckTest, EachBrokenRuleIsNamed) {
  // Five messages come from this. The 0 threshold, the drop from 50 to 40 and the empty damage
  // prices give one apiece. The text in place of the fire rate values gives two: the reader names
  // the wrong type, and the list is left empty against one price.
  Write("progression/progression.json", json::parse(R"({
    "XPGlobalConfig": {"_xpForNextLevel": [10, 0]},
    "UpgradeShop": {"CastleHealthPrice": [50, 40], "CastleHealthValue": [500, 600],
                    "WeaponDamagePrice": [], "WeaponDamageValue": [50],
                    "WeaponFireratePrice": [20], "WeaponFirerateValue": "fast"}})"));
  const auto problems = contentcheck::CheckProgression(dir_);
  for (const char* fragment :
       {"_xpForNextLevel[1]: 0 is not a positive threshold",
        "UpgradeShop.CastleHealthPrice[1]: 40 is cheaper", "UpgradeShop.WeaponDamagePrice: no prices",
        "field \"WeaponFirerateValue\" should be", "UpgradeShop.WeaponFirerateValue: 0 values for 1 prices"})
    EXPECT_TRUE(Mentions(problems, fragment)) << fragment << Lines(problems);
  EXPECT_EQ(problems.size(), 5u) << Lines(problems);
}

// A list that is absent keeps its shipped table, whereas one of the wrong type came out empty in
// the test above. The weapon lists are absent here too, so the test looks for one message and does
// not count them.
TEST_F(ProgressionCheckTest, AMissingListIsNamedAndTheShippedTableStands) {
  Write("progression/progression.json", json::parse(R"({"XPGlobalConfig": {"_xpForNextLevel": [10]},
    "UpgradeShop": {"CastleHealthValue": [500, 600]}})"));
  const auto problems = contentcheck::CheckProgression(dir_);
  EXPECT_TRUE(Mentions(problems, "no \"CastleHealthPrice\" list")) << Lines(problems);
  const auto content = progression::LoadProgression((dir_ / progression::kProgressionFile).string());
  EXPECT_EQ(content.Shop.CastleHealthPrice, IncrementalConfig{}.CastlePrices);
  EXPECT_EQ(content.Shop.CastleHealthValue, (std::vector<int>{500, 600}));
}

}  // namespace

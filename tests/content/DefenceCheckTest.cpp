/*
 * Tests the rules that contentcheck::CheckDefence applies to the defence card file. One test runs
 * the check on the game's own assets and expects no problem. The other starts from Defence(), a
 * small file that passes, lets a case damage a fresh copy, writes it through Assets() and looks
 * for the expected message. SetUp registers the templates that the small file places, so the
 * cards, those templates and the expected messages have to change together.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ContentCheck.h"
#include "TempAssets.h"
#include "battle/DefenceContent.h"
#include "battle/Soldier.h"
#include "battle/SoldierUpgradation.h"
#include "platform/data/Content.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class DefenceCheckTest : public TempAssetsTest {
 protected:
  void SetUp() override {
    TempAssetsTest::SetUp();
    // A post of one soldier with three upgrade steps under "SwordManUpgradeLevel".
    eng::Templates::Register({"TestPost", [](eng::GameObject& root) {
                                eng::GameObject* man = eng::CreateGameObject("Man", &root);
                                man->AddComponent<Soldier>();
                                auto* up = man->AddComponent<SoldierUpgradation>();
                                up->PrefsName = "SwordManUpgradeLevel";
                                // There must be more steps than upgrade cards: Defence() has two
                                // such cards for these three steps, and a third one is reported
                                // with "has 3 steps for 3 upgrade cards".
                                up->Levels.resize(3);
                                up->LocalScale.resize(3, glm::vec3(1.0f));
                                up->MaterialsLevelVise.resize(3);
                              }});
    eng::Templates::Register({"TestRock", [](eng::GameObject&) {}});
  }

  // Fields in extra are merged last and replace fields of the same name. The default is an empty
  // object because update() throws on a null value.
  static json Card(const char* key, int id, const char* tmpl, const json& extra = json::object()) {
    json c = {{"Key", key}, {"Id", id}, {"CardName", key}, {"Template", tmpl}};
    c.update(extra);
    return c;
  }
  // A file that breaks no rule.
  static json Defence() {
    // Several rules are met with nothing to spare. _defaultObstacles holds exactly three cards and
    // _bestObstacles one, and Post, Rock and Rock2 are the three open revamp cards. Mud has no
    // baseCard either, but its template is still to come, so it does not count as a fourth.
    return {{"templatesToCome", {"MudTrap"}},
            {"cards",
             {Card("Post", 0, "TestPost"), Card("Rock", 1, "TestRock"), Card("Rock2", 2, "TestRock"),
              Card("Up1", 3, "",
                   {{"IsUpgrade", true}, {"PrefsString", "SwordManUpgradeLevel"}, {"baseCard", "Post"}}),
              Card("Up2", 4, "",
                   {{"IsUpgrade", true}, {"PrefsString", "SwordManUpgradeLevel"}, {"baseCard", "Post"}}),
              Card("Mud", 5, "MudTrap", {{"BoostType", "Trap"}}),
              Card("Dmg", 100, "", {{"BoostType", "DamageBoost"}, {"BoostPower", 1.5}}),
              Card("Spd", 101, "", {{"BoostType", "SpeedBoost"}, {"BoostPower", 2}}),
              Card("WRock", 102, "TestRock"), Card("Best", 103, "TestRock", {{"IsGood", true}})}},
            {"_cardsData", {"Post", "Rock", "Rock2", "Up1", "Up2", "Mud"}},
            {"_defaultObstacles", {"Dmg", "Spd", "WRock"}},
            {"_bestObstacles", {"Best"}},
            {"_OnboardingCard", "Dmg"}};
  }
  fs::path Assets(const json& defence) {
    FreshAssets();
    Write(battle::kDefenceFile, defence);
    return dir_;
  }
};

TEST_F(DefenceCheckTest, TheGamesDefenceCardsBreakNoRule) {
  const auto problems = contentcheck::CheckDefence(eng::content::AssetsDir());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(DefenceCheckTest, EachBrokenRuleIsReportedWithTheFileAndTheEntry) {
  // The untouched file has to pass first; otherwise a message found below could come from the base
  // file and not from the case's change.
  ASSERT_TRUE(contentcheck::CheckDefence(Assets(Defence())).empty())
      << Lines(contentcheck::CheckDefence(dir_));
  struct Case {
    const char* rule;
    std::function<void(json&)> breakIt;
    std::string expected;
  };
  // Returns a reference into d, so assigning to a field edits the file under test. An unknown key
  // throws, as there is no card to refer to.
  const auto card = [](json& d, const char* key) -> json& {
    for (json& c : d["cards"])
      if (c["Key"] == key) return c;
    throw std::runtime_error("no card");
  };
  const std::vector<Case> cases{
      {"revamp Ids with a gap", [&](json& d) { card(d, "Mud")["Id"] = 9; },
       "_cardsData: the Ids are not exactly 0 to 5"},
      {"a repeated Id in a pool", [&](json& d) { card(d, "Spd")["Id"] = 100; },
       "_defaultObstacles: two cards of Id 100"},
      {"an unknown template", [&](json& d) { card(d, "Rock")["Template"] = "Nowhere"; },
       "card \"Rock\" (Id 1): no template named \"Nowhere\""},
      {"a template to come that no issue builds", [](json& d) { d["templatesToCome"].push_back("Nowhere"); },
       "templatesToCome names \"Nowhere\""},
      {"an unknown baseCard", [&](json& d) { card(d, "Up1")["baseCard"] = "Ghost"; },
       "names the baseCard \"Ghost\""},
      {"a base chain that loops",
       [&](json& d) {
         card(d, "Rock")["baseCard"] = "Rock2";
         card(d, "Rock2")["baseCard"] = "Rock";
       },
       "card \"Rock\" (Id 1): its baseCard chain loops"},
      {"an upgrade no post carries", [&](json& d) { card(d, "Up1")["PrefsString"] = "ArcherUpgradeLevel"; },
       "no soldier post carries the PrefsName \"ArcherUpgradeLevel\""},
      {"more upgrades than steps",
       [&](json& d) {
         // A copy, not a reference: Up1 has to stay as it is, and push_back may move the array's
         // elements. Id 6 follows 5, so the Ids keep no gap and the step count is what breaks.
         json up = card(d, "Up1");
         up["Key"] = "Up3";
         up["Id"] = 6;
         d["cards"].push_back(up);
         d["_cardsData"].push_back("Up3");
       },
       "has 3 steps for 3 upgrade cards"},
      {"a booster with a template", [&](json& d) { card(d, "Dmg")["Template"] = "TestRock"; },
       "card \"Dmg\" (Id 100): a booster places nothing"},
      {"a weak booster", [&](json& d) { card(d, "Spd")["BoostPower"] = 0.8; },
       "card \"Spd\" (Id 101): BoostPower 0.8"},
      {"a normal pool of two", [](json& d) { d["_defaultObstacles"].erase(2); },
       "_defaultObstacles: fewer than 3 cards can be offered now"},
      {"a best pool still to come", [&](json& d) { card(d, "Best")["Template"] = "MudTrap"; },
       "_bestObstacles: no card can be offered now"},
      {"two open revamp cards", [&](json& d) { card(d, "Rock2")["baseCard"] = "Post"; },
       "_cardsData: fewer than 3 cards without a baseCard"},
      {"a first card that is no post",
       [&](json& d) {
         // Swapping the two Ids keeps 0 to 5 complete, so the Id rule still holds while Rock2,
         // whose template has no soldier, takes Id 0.
         card(d, "Post")["Id"] = 2;
         card(d, "Rock2")["Id"] = 0;
       },
       "the first card offered, card \"Rock2\" (Id 0), is no soldier post"},
  };
  for (const Case& c : cases) {
    json d = Defence();
    c.breakIt(d);
    const auto problems = contentcheck::CheckDefence(Assets(d));
    // One change can break several rules, so a match anywhere in the list is enough, and a message
    // may hold more than the expected fragment.
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      return p.find(c.expected) != std::string::npos;
    });
    EXPECT_TRUE(found) << c.rule << ": expected \"" << c.expected << "\" among" << Lines(problems);
  }
}

}  // namespace

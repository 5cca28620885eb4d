// The meta game through the driver: bought upgrade steps reach the next battle's castle and
// turret, and chests won, unlocked and opened through the tester buttons stay won in the save.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Driver.h"

namespace {

nlohmann::ordered_json LastState(const Outcome& run) {
  const auto states = run.Of("state");
  return states.empty() ? nlohmann::ordered_json() : states.back();
}

int Errors(const Outcome& run) {
  int errors = 0;
  // "Ignoring Card" is the revamp offer's own error line on its ordinary path (a best card while
  // bonus offers are allowed), not a fault.
  for (const auto& r : run.Of("log")) errors += r["level"] == "error" && r["text"] != "Ignoring Card";
  return errors;
}

// Each line's saved index, then the first battle: the castle's pool, the shot's damage and the
// seconds between shots are the bought steps' values (the shipped tables).
TEST(ProgressionScenario, TheNextBattleAppliesEachBoughtUpgradeLine) {
  struct Case {
    const char* name;
    std::string script;
    std::string args;
    int castle;
    double damage;
    double fireRate;
  };
  const std::vector<Case> cases{
      {"nothing bought", "", "", 500, 50.0, 1.0 / 3.0},
      {"castle step 3", "set CastleHealthIndex 3\n", "", 1250, 50.0, 1.0 / 3.0},
      {"damage step 11", "set WeaponDamageIndex 11\n", "", 500, 104.0, 1.0 / 3.0},
      {"fire-rate step 5", "set WeaponFirerateIndex 5\n", "", 500, 50.0, 1.0 / 8.0},
      // The upgradable-cards mode takes the castle level's health, not the castle line's.
      {"castle level 4", "set CastleHealthIndex 3\nset ZQ_XPSave_Level 4\n", "upgradable", 1500, 50.0,
       1.0 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver d;
    std::string args;
    if (c.args == "upgradable")
      args = "--remote '" + d.WriteFile("remote.json", R"({"UpgradebaleCardsConfig": {"IsEnabled": true}})") +
             "'";
    // A retry of the first level, so no card offer holds the battle back.
    const Outcome run = d.Play("set LevelAttemp0 1\n" + c.script + "wait 4\ndump\n", args);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto state = LastState(run);
    ASSERT_TRUE(state.contains("turret")) << state.dump();
    EXPECT_EQ(state["castle"], c.castle);
    EXPECT_DOUBLE_EQ(state["turret"]["damage"].get<double>(), c.damage);
    EXPECT_NEAR(state["turret"]["fireRate"].get<double>(), c.fireRate, 1e-7);
    EXPECT_EQ(Errors(run), 0);
  }
}

// Three chests won through "ADD CHEST", the first unlocked and opened an hour later the way the
// chest views do it; a second process on the same save folder reads back the same chests, coins
// and copies.
TEST(ProgressionScenario, ChestsWonAndOpenedThroughTheTesterButtonsReadBackInASecondProcess) {
  Driver d;
  const Outcome first = d.Play(
      "frames 2\n"
      "button \"ADD CHEST\"\nbutton \"ADD CHEST\"\nbutton \"ADD CHEST\"\n"
      "dump\n"
      "button Chests/UNLOCK\n"
      "clock +3600\nframes 1\n"
      "button Chests/OPEN\n"
      "dump\n");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const auto states = first.Of("state");
  ASSERT_EQ(states.size(), 2u);
  const auto& won = states[0]["store"];
  EXPECT_EQ(won["ZQ_ChestSave_Chest_ID_0"], "Tutorial");
  EXPECT_EQ(won["ZQ_ChestSave_Chest_ID_2"], "Wooden");
  const int coinsBefore = won.value("Coins", 0);
  const int copiesBefore = won.value("ZQ_DeckSave_CardAmount_Melee_Swordsmen", 0);

  const auto& opened = states[1]["store"];
  EXPECT_EQ(opened["ZQ_ChestSave_Chest_ID_0"], "");
  EXPECT_EQ(opened["ZQ_ChestSave_Chest_ID_1"], "Wooden");
  EXPECT_EQ(opened.value("Coins", 0), coinsBefore + 50);
  EXPECT_EQ(opened.value("ZQ_DeckSave_CardAmount_Melee_Swordsmen", 0), copiesBefore + 2);
  int openings = 0;
  for (const auto& r : first.Of("event")) openings += r["name"] == "OnChestOpening";
  EXPECT_EQ(openings, 1);
  EXPECT_EQ(Errors(first), 0);

  const Outcome second = d.Play("frames 2\ndump\n");
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  const auto state = LastState(second);
  ASSERT_TRUE(state.contains("store"));
  const auto& back = state["store"];
  for (const auto& [key, value] : opened.items()) {
    const bool meta =
        key == "Coins" || key.rfind("ZQ_ChestSave_", 0) == 0 || key.rfind("ZQ_DeckSave_", 0) == 0;
    if (meta) {
      ASSERT_TRUE(back.contains(key)) << key;
      EXPECT_EQ(back[key], value) << key;
    }
  }
}

}  // namespace

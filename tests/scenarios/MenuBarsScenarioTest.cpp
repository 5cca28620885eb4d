// The menu bars through the driver: the screens shown in the state record and the screen records
// as the wave-level mode goes from its menu into a battle, and a tab tapped by path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Driver.h"

namespace {

TEST(MenuBarsScenario, TheBarsFrameTheMenuUntilPlayAndTheirTabsTakeTaps) {
  Driver d;
  const std::string remote =
      "--remote '" + d.WriteFile("remote.json", R"({"SkardenLevelsConfig": {"IsEnabled": true}})") + "'";
  const Outcome run = d.Play(
      "wait 2\ndump\ntap UICreator/BottomBarScreen/DeckButton\ntap HUD/PlayButton\nwait 1\ndump\n", remote);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["screens"], (nlohmann::ordered_json{"TopBarScreen", "BottomBarScreen"}));
  EXPECT_EQ(states[0]["timeScale"], 1.0);
  // The battle hides the bars and shows its overlay; its first offer of boosters is up above it.
  EXPECT_EQ(states[1]["screens"], (nlohmann::ordered_json{"GamePlayScreen", "ChooseBoosterScreen"}));

  const auto taps = run.Of("tap");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0]["hit"], "UICreator/BottomBarScreen/DeckButton");
  EXPECT_EQ(taps[1]["hit"], "HUD/PlayButton");
  std::vector<std::string> bottomBar;
  for (const auto& r : run.Of("screen"))
    if (r["name"] == "BottomBarScreen") bottomBar.push_back(r["shown"].get<bool>() ? "shown" : "hidden");
  EXPECT_EQ(bottomBar, (std::vector<std::string>{"shown", "hidden"}));
}

}  // namespace

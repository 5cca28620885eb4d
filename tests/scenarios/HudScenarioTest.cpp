#include <gtest/gtest.h>

#include "Driver.h"

namespace {

using Record = nlohmann::ordered_json;

// The frame of the first record matching, or -1.
int FrameOf(const Outcome& run, const std::function<bool(const Record&)>& match) {
  for (const Record& r : run.records)
    if (match(r)) return r["f"].get<int>();
  return -1;
}

auto Kind(const std::string& kind, const std::string& key, const Record& value) {
  return [kind, key, value](const Record& r) {
    return r.value("k", "") == kind && r.contains(key) && r[key] == value;
  };
}

auto Loaded(const std::string& scene) {
  return [scene](const Record& r) {
    return r.value("k", "") == "scene" && r.value("op", "") == "loaded" && r.value("name", "") == scene;
  };
}

}  // namespace

TEST(HudScenario, TheLevelMapModesHudPressesPlayOneFrameAfterTheBattleLoads) {
  Driver d;
  Outcome run = d.Play("set LevelAttemp0 1\nwait 3\n");  // a retry: no card offer first
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const int loaded = FrameOf(run, Loaded("GamePlay"));
  ASSERT_GT(loaded, 0);
  EXPECT_EQ(FrameOf(run, Kind("publisher", "op", "OnGameStarted")), loaded);
  // The press: the click, the battle's start and its banner.
  EXPECT_EQ(FrameOf(run, Kind("sound", "name", "Click")), loaded + 1);
  EXPECT_EQ(FrameOf(run, Kind("event", "name", "OnGameStarted")), loaded + 1);
  EXPECT_EQ(FrameOf(run, Kind("event", "args", Record::array({"敌人来了  "}))), loaded + 1);
}

TEST(HudScenario, TheWaveLevelModeStartsTheBattleWhenThePlayButtonIsTapped) {
  Driver d;
  const std::string remote = d.WriteFile("remote.json", R"({"SkardenLevelsConfig": {"IsEnabled": true}})");
  // The tap offers the booster cards first (they pop in over 0.6 s); the battle starts once one is
  // chosen.
  Outcome run = d.Play(
      "wait 3\ntap HUD/PlayButton\nwait 0.6\ntap UICreator/ChooseBoosterScreen/Boosters/Booster0\nwait 2\n",
      "--remote '" + remote + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_GT(FrameOf(run, Loaded("GamePlay")), 0);
  auto taps = run.Of("tap");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0]["hit"], "HUD/PlayButton");
  const int released = taps[0]["f"].get<int>() + 1;  // the up edge clicks
  EXPECT_EQ(FrameOf(run, Kind("sound", "name", "Click")), released);
  EXPECT_EQ(FrameOf(run, Kind("event", "name", "OnShowBoosterSelection")), released);
  const int started = FrameOf(run, Kind("event", "name", "OnGameStarted"));
  EXPECT_GT(started, taps[1]["f"].get<int>());
  EXPECT_EQ(FrameOf(run, Kind("event", "args", Record::array({"敌人来了  "}))), started);
}

// The level pattern generator through the driver, on small level tables of the tests' own
// (tests/levels/data), released by the battle's Play (which the HUD presses by itself in the
// level-map mode) or through the tester button "Waves/NextWave".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Driver.h"

namespace {

// Points the game at a folder of test content for the runs made while it lives.
class TestAssets {
 public:
  explicit TestAssets(const std::string& set) {
    const std::string dir =
        (std::filesystem::path(CASTLE_TEST_DATA).parent_path() / "levels" / "data" / set).string();
    ::setenv("CASTLE_ASSETS", dir.c_str(), 1);
  }
  ~TestAssets() { ::unsetenv("CASTLE_ASSETS"); }
  TestAssets(const TestAssets&) = delete;
  TestAssets& operator=(const TestAssets&) = delete;
};

int FrameOf(const nlohmann::ordered_json& r) { return r["f"].get<int>(); }

std::vector<nlohmann::ordered_json> Messages(const Outcome& run) {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& r : run.Of("event"))
    if (r.value("name", "") == "InGameMessage") out.push_back(r);
  return out;
}

const std::string kWaveLevel = R"({"SkardenLevelsConfig": {"IsEnabled": true}})";

TEST(LevelsScenario, TheFirstBattlesReleaseWaitsForItsFirstWaveAndGetsItInFull) {
  TestAssets assets("battle");
  Driver d;
  // The battle is in at about 0.8 s and the HUD presses Play at once; its first wave is prepared
  // from 2.5 s on.
  Outcome run = d.Play("wait 0.9\ndump\nwait 3\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["scenes"]["loaded"].dump(), R"(["LevelMap","GameVisuals","GamePlay"])");
  EXPECT_EQ(states[0]["wave"].dump(), R"({"current":0,"total":3})");
  EXPECT_EQ(states[0]["units"], 0);
  EXPECT_EQ(states[1]["wave"].dump(), R"({"current":1,"total":3})");
  EXPECT_EQ(states[1]["units"], 6);  // the whole of wave 0
  const auto messages = Messages(run);
  ASSERT_EQ(messages.size(), 2u);  // the level start's banner, then the release's
  EXPECT_EQ(messages[1]["args"][0], "敌人来了  ");
  EXPECT_GE(FrameOf(messages[1]), 150);  // after the preparation, not at the press
}

TEST(LevelsScenario, TheWaveLevelModePastItsListPlaysALongTable) {
  TestAssets assets("battle");
  Driver d;
  Outcome run = d.Play("set CompleteLevel 10\nwait 1.5\nbutton Waves/NextWave\nwait 1\ndump\n",
                       "--remote '" + d.WriteFile("remote.json", kWaveLevel) + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto state = run.Of("state").at(0);
  EXPECT_EQ(state["mode"]["waveLevel"], true);
  EXPECT_EQ(state["wave"].dump(), R"({"current":1,"total":15})");
  EXPECT_EQ(state["units"], 4);
}

TEST(LevelsScenario, ATimedTableReleasesItsNextWaveOnItsTimerWhileTheWaveInPlayStands) {
  TestAssets assets("timed");
  Driver d;
  Outcome run = d.Play("wait 3.5\ndump\nwait 1\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["wave"].dump(), R"({"current":1,"total":3})");
  EXPECT_EQ(states[0]["units"], 4);
  EXPECT_EQ(states[1]["wave"].dump(), R"({"current":2,"total":3})");
  EXPECT_EQ(states[1]["units"], 8);
  const auto messages = Messages(run);
  ASSERT_EQ(messages.size(), 3u);  // the level start's banner, then the two releases'
  EXPECT_NEAR(FrameOf(messages[2]) - FrameOf(messages[1]), 60, 3);  // 1 s apart
}

}  // namespace

// The battle's start through the driver with the game's own content: Play, the banner, the first
// wave in the field, in each kind of mode, a timed level's waves coming on their timer, and the
// autoplay player defending the gate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "Driver.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = fs::path(CASTLE_TEST_DATA).parent_path().parent_path() / "assets";

json Waves(const fs::path& assets = kAssets) {
  std::ifstream in(assets / "levels" / "waves.json");
  return json::parse(in);
}

json Table(const json& waves, const char* list, int index) {
  return waves["Tables"][waves[list][index].get<std::string>()]["_waveDefinitions"];
}

int IndexOf(const Outcome& run, const std::function<bool(const nlohmann::ordered_json&)>& match,
            int from = 0) {
  for (int i = from; i < static_cast<int>(run.records.size()); ++i)
    if (match(run.records[i])) return i;
  return -1;
}

auto Hub(const std::string& name) {
  return [name](const nlohmann::ordered_json& r) {
    return r.value("k", "") == "event" && r.value("name", "") == name;
  };
}

std::vector<int> BannerFrames(const Outcome& run) {
  std::vector<int> frames;
  for (const auto& r : run.Of("event"))
    if (r.value("name", "") == "InGameMessage" && r["args"][0] == "敌人来了  ")
      frames.push_back(r["f"].get<int>());
  return frames;
}

TEST(BattleFlowScenario, LevelMapModeStartsTheFirstBattleByItselfAndReleasesItsFirstWave) {
  const json level1 = Table(Waves(), "_WaveDefinitions", 0);
  Driver d;
  Outcome run = d.Play("set LevelAttemp0 1\nwait 4\ndump\n");  // no card offer first
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const int loaded = IndexOf(run, [](const auto& r) {
    return r.value("k", "") == "scene" && r.value("op", "") == "loaded" && r.value("name", "") == "GamePlay";
  });
  ASSERT_GE(loaded, 0);
  const int started = IndexOf(run, Hub("OnGameStarted"), loaded);
  ASSERT_GE(started, 0);
  // Play is pressed one frame after the battle loads, and the enemies are announced.
  EXPECT_EQ(run.records[started]["f"].get<int>(), run.records[loaded]["f"].get<int>() + 1);
  const std::vector<int> banners = BannerFrames(run);
  ASSERT_EQ(banners.size(), 2u);  // the level start's, then the first wave's
  EXPECT_EQ(banners[0], run.records[started]["f"].get<int>());
  const auto state = run.Of("state").at(0);
  EXPECT_EQ(state["flags"]["IsGameStart"], true);
  EXPECT_EQ(state["wave"]["current"], 1);
  EXPECT_EQ(state["wave"]["total"], level1.size());
  EXPECT_EQ(state["units"], level1[0].size());  // the whole first wave stands in the field
  // The game's content loads without a fault.
  EXPECT_EQ(
      IndexOf(run, [](const auto& r) { return r.value("k", "") == "log" && r.value("level", "") != "info"; }),
      -1)
      << run.trace;
}

TEST(BattleFlowScenario, WaveLevelModeFromLevel11PlaysALongTableFromThePlayButton) {
  const json level11 = Table(Waves(), "_SkardenWaveDefinitions", 10);
  ASSERT_GE(level11.size(), 15u);
  Driver d;
  Outcome run = d.Play(
      "set CompleteLevel 10\nwait 3\ndump\ntap HUD/PlayButton\nwait 1\n"
      "tap UICreator/ChooseBoosterScreen/Boosters/Booster0\nwait 2\ndump\n",
      "--remote '" + d.WriteFile("remote.json", R"({"SkardenLevelsConfig": {"IsEnabled": true}})") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  // Nothing starts before the tap in this mode; the first wave waits prepared.
  EXPECT_EQ(states[0]["mode"]["waveLevel"], true);
  EXPECT_EQ(states[0]["flags"]["IsGameStart"], false);
  EXPECT_EQ(states[0]["wave"].dump(), R"({"current":0,"total":)" + std::to_string(level11.size()) + "}");
  EXPECT_EQ(states[0]["units"], 0);
  const auto tap = run.Of("tap").at(0);
  EXPECT_EQ(tap["hit"], "HUD/PlayButton");
  EXPECT_GE(IndexOf(run, Hub("OnGameStarted")), 0);
  EXPECT_EQ(states[1]["wave"]["current"], 1);
  EXPECT_EQ(states[1]["units"], level11[0].size());
}

// A copy of the game's content, its level files edited, for the runs made while it lives.
class EditedAssets {
 public:
  explicit EditedAssets(const std::function<void(json& waves, json& enemies)>& edit) {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("castle-edited-" + std::to_string(rd()));
    fs::copy(kAssets, dir_, fs::copy_options::recursive);
    json waves = Waves(dir_);
    json enemies = json::parse(std::ifstream(dir_ / "levels" / "enemies.json"));
    edit(waves, enemies);
    std::ofstream(dir_ / "levels" / "waves.json") << waves.dump();
    std::ofstream(dir_ / "levels" / "enemies.json") << enemies.dump();
    ::setenv("CASTLE_ASSETS", dir_.c_str(), 1);
  }
  ~EditedAssets() {
    ::unsetenv("CASTLE_ASSETS");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  EditedAssets(const EditedAssets&) = delete;
  EditedAssets& operator=(const EditedAssets&) = delete;

 private:
  fs::path dir_;
};

TEST(BattleFlowScenario, ATimedLevelSendsItsNextWaveOnItsTimerWhileTheFirstStands) {
  const json level1 = Table(Waves(), "_WaveDefinitions", 0);
  EditedAssets assets([](json& waves, json&) {
    json& table = waves["Tables"][waves["_WaveDefinitions"][0].get<std::string>()];
    table["TimedWaves"] = true;
    table["WaveTimer"] = 2.0f;
  });
  Driver d;
  // The first wave comes out at about 2.6 s, the second 2 s later.
  Outcome run = d.Play("set LevelAttemp0 1\nwait 4\ndump\nwait 2\ndump\n");  // no card offer first
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["wave"]["current"], 1);
  EXPECT_EQ(states[0]["units"], level1[0].size());
  EXPECT_EQ(states[1]["wave"]["current"], 2);
  EXPECT_EQ(states[1]["units"], level1[0].size() + level1[1].size());  // nobody fights yet
  const std::vector<int> banners = BannerFrames(run);
  ASSERT_EQ(banners.size(), 3u);  // the level start's and the two waves'
  EXPECT_NEAR(banners[2] - banners[1], 120, 3);
}

TEST(BattleFlowScenario, TheAutoplayShootsAUnitStrikingTheGateAndWinsTheBattle) {
  // The wave-level mode's first battle made one fast, tough unit: it reaches the gate before the
  // turret can fell it, and strikes until it dies (25 a blow, so 20 blows fell the castle).
  EditedAssets assets([](json& waves, json& enemies) {
    waves["Tables"]["SkardenTutorial"]["_waveDefinitions"] = json::parse(R"([[["Base", 10, 0]]])");
    for (json& row : enemies["SkardenEnemiesConfig"]) {
      if (row["Name"] != "Base") continue;
      row["Health"] = 3000;
      row["Speed"] = 10;
    }
  });
  Driver d;
  // The run ends at the win; without one it times out (exit 3).
  Outcome run =
      d.Play("until GameEvents.OnGameWin 60\nquit\n",
             "--autoplay --remote '" +
                 d.WriteFile("remote.json", R"({"SkardenLevelsConfig": {"IsEnabled": true}})") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto hits = run.Of("castleHit");
  ASSERT_FALSE(hits.empty());
  EXPECT_GT(hits.back()["health"].get<int>(), 0);
  const auto deaths = run.Of("death");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0]["killer"], "Arrow");
  EXPECT_LT(IndexOf(run, Hub("OnGameLost")), 0);
}

}  // namespace

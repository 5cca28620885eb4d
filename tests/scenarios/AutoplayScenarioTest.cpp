// Whole battles through the headless driver: the autoplay player wins levels in order, a castle
// left undefended falls once, the wave-level mode calls out its bosses on the right waves, and a
// run is the same on any save folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Driver.h"

namespace {

using Records = std::vector<nlohmann::ordered_json>;

Records Events(const Outcome& run, const std::string& name) {
  Records out;
  for (const auto& r : run.Of("event"))
    if (r["name"] == name) out.push_back(r);
  return out;
}

Records Publisher(const Outcome& run, const std::string& op) {
  Records out;
  for (const auto& r : run.Of("publisher"))
    if (r["op"] == op) out.push_back(r);
  return out;
}

Records StoreSets(const Outcome& run, const std::string& key) {
  Records out;
  for (const auto& r : run.Of("store"))
    if (r["op"] == "set" && r["key"] == key) out.push_back(r);
  return out;
}

constexpr const char* kWinContinue = "UICreator/WinScreen/OnboardingView/ContinueButton";

int Errors(const Outcome& run) {
  int errors = 0;
  // "Ignoring Card" is the revamp offer's own error line on its ordinary path (a best card while
  // bonus offers are allowed), not a fault.
  for (const auto& r : run.Of("log")) errors += r["level"] == "error" && r["text"] != "Ignoring Card";
  return errors;
}

TEST(AutoplayScenario, TheLevelMapModeIsWonFiveLevelsInOrder) {
  Driver d;
  const Outcome run = d.Play("", "--autoplay --levels 5");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  const Records finished = Publisher(run, "OnGameFinished");
  ASSERT_EQ(finished.size(), 5u);
  int coins = -1;
  for (std::size_t i = 0; i < finished.size(); ++i) {
    const auto& args = finished[i]["args"];
    EXPECT_TRUE(args["levelComplete"].get<bool>()) << i;
    EXPECT_EQ(args["levelNumber"], std::to_string(static_cast<int>(i) - 1));  // a fresh save starts at -1
    const int now = std::stoi(args["eventProperties"]["CurrentCoins"].get<std::string>());
    EXPECT_GT(now, coins) << i;
    coins = now;
  }
  // Each level reports its start before its end.
  std::vector<std::string> reports;
  for (const auto& r : run.Of("publisher"))
    if (r["op"] == "OnGameStarted" || r["op"] == "OnGameFinished") reports.push_back(r["op"]);
  ASSERT_EQ(reports.size(), 10u);
  for (std::size_t i = 0; i < reports.size(); ++i)
    EXPECT_EQ(reports[i], i % 2 == 0 ? "OnGameStarted" : "OnGameFinished") << i;

  // The fifth level ends the run before its continue: four levels advanced, from -1 to 3.
  const Records level = StoreSets(run, "CompleteLevel");
  ASSERT_FALSE(level.empty());
  EXPECT_EQ(level.back()["value"], 3);
  // Each of them through the win screen's continue, tapped where a finger would.
  int nexts = 0;
  for (const auto& r : run.Of("tap")) nexts += r["path"] == kWinContinue && r["hit"] == kWinContinue;
  EXPECT_EQ(nexts, 4);
  for (const auto& r : run.Of("autoplay")) EXPECT_EQ(r["call"], "LoadLevel");

  // Kills pay through the turret's arrows; nothing went wrong on the way.
  const Records deaths = run.Of("death");
  ASSERT_FALSE(deaths.empty());
  for (const auto& death : deaths) EXPECT_GT(death["coins"].get<int>(), 0);
  EXPECT_EQ(deaths.front()["killer"], "Arrow");
  EXPECT_EQ(Errors(run), 0);
}

TEST(AutoplayScenario, AnUndefendedCastleFallsOnceAndTheLevelIsLostOnce) {
  Driver d;
  // A retry of the first level: no card offer holds the battle back.
  const Outcome run = d.Play("set LevelAttemp0 1\nwait 60\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const Records hits = run.Of("castleHit");
  ASSERT_FALSE(hits.empty());
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i]["health"], hits[i - 1]["health"]);
  EXPECT_LE(hits.back()["health"].get<int>(), 0);
  EXPECT_EQ(Events(run, "OnGameLost").size(), 1u);
  EXPECT_TRUE(Events(run, "OnGameWin").empty());
  const Records attempts = StoreSets(run, "LevelAttempts");
  ASSERT_EQ(attempts.size(), 1u);  // the loss ran once
  EXPECT_EQ(attempts[0]["value"], 1);
  const Records finished = Publisher(run, "OnGameFinished");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_FALSE(finished[0]["args"]["levelComplete"].get<bool>());
  const auto state = run.Of("state").at(0);
  EXPECT_LE(state["castle"].get<int>(), 0);
  EXPECT_TRUE(state["flags"]["IsGameOver"].get<bool>());
}

TEST(AutoplayScenario, TheWaveLevelModeCallsOutItsBossesOnWavesFiveTenAndFifteen) {
  Driver d;
  const std::string remote = d.WriteFile("remote.json", R"({"SkardenLevelsConfig": {"IsEnabled": true}})");
  const Outcome run = d.Play("set CompleteLevel 10\n", "--autoplay --levels 2 --remote '" + remote + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  // Each level's banners after its start: the level's own first, then one per wave released.
  std::vector<std::vector<std::string>> levels;
  for (const auto& r : run.Of("event")) {
    if (r["name"] == "OnGameStarted") levels.emplace_back();
    if (r["name"] == "InGameMessage" && !levels.empty()) levels.back().push_back(r["args"][0]);
  }
  ASSERT_EQ(levels.size(), 2u);
  for (const auto& banners : levels) {
    ASSERT_GE(banners.size(), 16u);  // the level's banner and at least 15 waves
    std::set<int> bosses;
    for (std::size_t wave = 1; wave < banners.size(); ++wave)
      if (banners[wave] == "BOSS!") bosses.insert(static_cast<int>(wave));
    EXPECT_EQ(bosses, (std::set<int>{5, 10, 15}));
  }
  // Waves come one after another: from the second on, each release follows deaths of the wave
  // before it.
  int banner = 0;
  int deaths = 0;
  for (const auto& r : run.records) {
    if (r["k"] == "event" && r["name"] == "OnGameStarted") {
      banner = 0;
    } else if (r["k"] == "event" && r["name"] == "InGameMessage") {
      if (++banner >= 3) {
        EXPECT_GT(deaths, 0) << "frame " << r["f"];
      }
      deaths = 0;
    } else if (r["k"] == "death") {
      ++deaths;
    }
  }
  EXPECT_EQ(Publisher(run, "OnGameFinished").size(), 2u);
  EXPECT_EQ(Errors(run), 0);
}

TEST(AutoplayScenario, TheSameRunOnTwoSaveFoldersGivesTheSameTrace) {
  Driver d;
  const Outcome first = d.Play("", "--autoplay --levels 1 --seed 7", "one");
  const Outcome second = d.Play("", "--autoplay --levels 1 --seed 7", "two");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  ASSERT_FALSE(first.Of("death").empty());
  EXPECT_EQ(first.trace, second.trace);
}

}  // namespace

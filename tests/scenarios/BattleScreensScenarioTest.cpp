// The battle's screens through the driver: tapped by path through the hit test, their
// visibility read from the trace's screen records.
#include <gtest/gtest.h>

#include "Driver.h"

namespace {

using Record = nlohmann::ordered_json;

// The frame of the first screen record of `name` with `shown` at or after `from`, or -1.
int ScreenAt(const Outcome& run, const std::string& name, bool shown, int from = 0) {
  for (const Record& r : run.Of("screen"))
    if (r["name"] == name && r["shown"] == shown && r["f"].get<int>() >= from) return r["f"].get<int>();
  return -1;
}

int EventAt(const Outcome& run, const std::string& name) {
  for (const Record& r : run.Of("event"))
    if (r["name"] == name) return r["f"].get<int>();
  return -1;
}

}  // namespace

TEST(BattleScreensScenario, TheOverlayComesWithTheBattleAndTheWinContinueGrantsTheLevelsCoinsOnce) {
  Driver d;
  Outcome run = d.Play(
      "set LevelAttemp0 1\n"
      "until GameEvents.OnGameStarted 30\nwait 0.5\n"
      "tap UICreator/GamePlayScreen/PauseButton\nframes 2\n"
      "tap UICreator/GamePlayScreen/PauseScreen/ResumeButton\nframes 2\n"
      "wait 2.5\nbutton \"KILL WAVE\"\nwait 3\nbutton \"KILL WAVE\"\nwait 3\nbutton \"KILL WAVE\"\n"
      "wait 2\ndump\n"
      "tap UICreator/WinScreen/OnboardingView/ContinueButton\nframes 1\n"
      "tap UICreator/WinScreen/OnboardingView/ContinueButton\nwait 3\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto taps = run.Of("tap");
  ASSERT_EQ(taps.size(), 4u);
  EXPECT_EQ(taps[0]["hit"], "UICreator/GamePlayScreen/PauseButton");
  EXPECT_EQ(taps[1]["hit"], "UICreator/GamePlayScreen/PauseScreen/ResumeButton");
  EXPECT_EQ(taps[2]["hit"], "UICreator/WinScreen/OnboardingView/ContinueButton");

  const int started = EventAt(run, "OnGameStarted");
  ASSERT_GT(started, 0);
  EXPECT_GE(ScreenAt(run, "GamePlayScreen", true), 0);
  EXPECT_LE(ScreenAt(run, "GamePlayScreen", true), started);
  const int won = EventAt(run, "OnGameWin");
  ASSERT_GT(won, started);
  EXPECT_EQ(ScreenAt(run, "GamePlayScreen", false, started), won);
  EXPECT_EQ(ScreenAt(run, "WinScreen", true), won);

  // The grant: the coins the battle's kills paid, once, however many taps.
  int earned = 0;
  for (const Record& death : run.Of("death")) earned += death["coins"].get<int>();
  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1]["coins"].get<int>(), states[0]["coins"].get<int>() + earned);
  EXPECT_EQ(states[1]["level"], 0);
  EXPECT_GT(ScreenAt(run, "WinScreen", false, won), taps[3]["f"].get<int>());
}

TEST(BattleScreensScenario, WithoutAMapTheLoseRestartReloadsTheBattleOnceAfterTheInterstitial) {
  Driver d;
  const std::string remote = d.WriteFile("remote.json", R"({"UpgradebaleCardsConfig": {"IsEnabled": true}})");
  // Level 8, where interstitials show; an idle battle is lost.
  Outcome run = d.Play(
      "set CompleteLevel 7\nset LevelAttemp8 1\n"
      "until GameEvents.OnGameLost 90\nwait 0.5\n"
      "tap UICreator/LoseScreen/RestartButton\nframes 1\ntap UICreator/LoseScreen/RestartButton\nwait 5\n",
      "--remote '" + remote + "' --interstitial-frames 30");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto taps = run.Of("tap");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0]["hit"], "UICreator/LoseScreen/RestartButton");
  const int tapped = taps[0]["f"].get<int>();
  int completed = -1, interstitials = 0, reloads = 0, reloadedAt = -1;
  for (const Record& r : run.records) {
    if (r["f"].get<int>() < tapped) continue;
    if (r.value("k", "") == "publisher" && r.value("op", "") == "ShowInterstitial") ++interstitials;
    if (r.value("k", "") == "publisher" && r.value("op", "") == "InterstitialComplete" && completed < 0)
      completed = r["f"].get<int>();
    if (r.value("k", "") == "scene" && r.value("op", "") == "loaded" && r.value("name", "") == "GamePlay") {
      ++reloads;
      reloadedAt = r["f"].get<int>();
    }
  }
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(reloads, 1);
  EXPECT_GT(reloadedAt, completed);
  EXPECT_GT(completed, tapped);
  EXPECT_GT(ScreenAt(run, "LoseScreen", false, tapped), tapped);
}

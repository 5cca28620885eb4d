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
      "tap UICreator/GamePlayScreen/PauseButton\nframes 2\ndump\n"
      "tap UICreator/GamePlayScreen/PauseScreen/ResumeButton\nframes 2\ndump\n"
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
  ASSERT_EQ(states.size(), 4u);
  // The pause stops the game's clock and the resume starts it again.
  EXPECT_EQ(states[0]["timeScale"], 0.0);
  EXPECT_EQ(states[0]["screens"], (Record{"GamePlayScreen"}));
  EXPECT_EQ(states[1]["timeScale"], 1.0);
  EXPECT_EQ(states[3]["coins"].get<int>(), states[2]["coins"].get<int>() + earned);
  // The level advanced, and the map shows it.
  EXPECT_EQ(states[3]["level"], 0);
  EXPECT_EQ(states[3]["map"]["lastLevelDisplayed"], 0);
  EXPECT_EQ(states[3]["map"]["selectedSlot"], 0);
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

TEST(BattleScreensScenario, TheWaveLevelRevivesOnceAndTheRestartFollowsTheReviveBySecond) {
  Driver d;
  const std::string remote = d.WriteFile("remote.json", R"({"SkardenLevelsConfig": {"IsEnabled": true}})");
  // Level 3, a booster taken, then the castle left undefended; the first restart tap comes before
  // the restart is shown and reaches only the screen behind it.
  Outcome run = d.Play(
      "set CompleteLevel 3\nwait 3\ntap HUD/PlayButton\nwait 1\n"
      "tap UICreator/ChooseBoosterScreen/Boosters/Booster0\n"
      "until GameEvents.OnGameLost 240\nframes 2\ndump\n"
      "tap UICreator/LoseScreen/RestartButton\nwait 1.2\ntap UICreator/LoseScreen/RVButton\nwait 1\ndump\n"
      "until GameEvents.OnGameLost 240\nframes 2\n"
      "tap UICreator/LoseScreen/RVButton\ntap UICreator/LoseScreen/RestartButton\nwait 3\ndump\n",
      "--remote '" + remote + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto taps = run.Of("tap");
  ASSERT_EQ(taps.size(), 6u);
  EXPECT_EQ(taps[2]["hit"], "UICreator/LoseScreen");  // the restart waits a second behind the revive
  EXPECT_EQ(taps[3]["hit"], "UICreator/LoseScreen/RVButton");
  EXPECT_EQ(taps[4]["hit"], "UICreator/LoseScreen");  // no second revive
  EXPECT_EQ(taps[5]["hit"], "UICreator/LoseScreen/RestartButton");

  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["screens"], (Record{"LoseScreen"}));
  EXPECT_LE(states[0]["castle"].get<int>(), 0);
  // Revived: the battle's overlay is back over a repaired castle, and the battle goes on to fall
  // once more.
  EXPECT_EQ(states[1]["screens"], (Record{"GamePlayScreen"}));
  EXPECT_GT(states[1]["castle"].get<int>(), 0);
  int lost = 0;
  for (const Record& r : run.Of("event")) lost += r["name"] == "OnGameLost";
  EXPECT_EQ(lost, 2);
  // The restart leaves for the menu of the same level.
  EXPECT_EQ(states[2]["level"], 3);
  EXPECT_EQ(states[2]["screens"], (Record{"TopBarScreen", "BottomBarScreen"}));
}

// The autoplay player leaves every level through the screens in both modes, with nothing logged
// as an error but the revamp offer's own "Ignoring Card".
TEST(BattleScreensScenario, TheAutoplayPlaysThreeLevelsThroughTheScreensInEachMode) {
  for (const char* records : {"{}", R"({"SkardenLevelsConfig": {"IsEnabled": true}})"}) {
    SCOPED_TRACE(records);
    Driver d;
    const Outcome run =
        d.Play("", "--autoplay --levels 3 --remote '" + d.WriteFile("remote.json", records) + "'");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    int ended = 0;
    for (const Record& r : run.Of("publisher")) ended += r["op"] == "OnGameFinished";
    EXPECT_EQ(ended, 3);
    int screenTaps = 0;
    for (const Record& r : run.Of("tap")) {
      const std::string hit = r["hit"].is_string() ? r["hit"].get<std::string>() : "";
      screenTaps += hit.starts_with("UICreator/WinScreen/") || hit.starts_with("UICreator/LoseScreen/");
    }
    EXPECT_GE(screenTaps, 2);  // the first two levels left through their result screens
    for (const Record& r : run.Of("log"))
      EXPECT_FALSE(r["level"] == "error" && r["text"] != "Ignoring Card") << r.dump();
  }
}

// The battle's screens on the real content: the overlay with its pause, the win screen's
// continue, the lose screen's restart in place and its one revive, all tapped through the hit
// test as a player would.
#include <string>

#include "FlowFixture.h"
#include "battle/CastleContoller.h"
#include "core/DataManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace {

// Helpers for finding widgets by path, tapping them and waiting on conditions. The tests act
// through taps where a player would, and call the GameManager directly only to force a win or a
// loss.
class BattleScreensFlowTest : public FlowTest {
 protected:
  // False for a widget that does not exist as well as for one hidden by itself or by a parent, so
  // a screen that was never created also counts as not shown.
  static bool Shown(const char* path) {
    const eng::ui::RectTransform* widget = eng::ui::FindWidget(path);
    return widget && widget->gameObject()->activeInHierarchy();
  }
  // The tap goes to a screen position, not to the widget, so whatever lies on top there receives
  // it. The two frames let the press and release be handled. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  static void Tap(const char* path) {
    eng::ui::RectTransform* widget = eng::ui::FindWidget(path);
    ASSERT_NE(widget, nullptr) << path;
    eng::driver::FeedPress(eng::ui::CentreOf(widget));
    eng::driver::FeedRelease();
    Frames(2);
  }
  // Tests the condition before each frame and once more after the last, so a condition that
  // already holds costs no frame and one met on the final frame still counts.
  template <class Done>
  static bool RunUntil(Done done, int frames = 900) {
    for (int i = 0; i < frames && !done(); ++i) eng::Engine::Frame();
    return done();
  }
  static int Logged(const eng::log::Capture& log, const char* text) {
    int n = 0;
    for (const eng::log::Entry& e : log.Entries()) n += e.text == text ? 1 : 0;
    return n;
  }
};

TEST_F(BattleScreensFlowTest, TheOverlayPausesAndTheWinContinueGrantsOnceAndGoesOn) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(RunUntil([this] { return Count("OnGameStarted") > 0; }));
  Frames(30);  // the loading overlay fades out and lets taps through
  EXPECT_TRUE(Shown("UICreator/GamePlayScreen"));
  EXPECT_TRUE(Shown("UICreator/GamePlayScreen/PauseButton"));
  Tap("UICreator/GamePlayScreen/PauseButton");
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown("UICreator/GamePlayScreen/PauseScreen"));
  // Frames go on while the time scale is 0, so the resume button can still be tapped.
  Tap("UICreator/GamePlayScreen/PauseScreen/ResumeButton");
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("UICreator/GamePlayScreen/PauseScreen"));

  // Paused again when the level is won: the win undoes the pause.
  Tap("UICreator/GamePlayScreen/PauseButton");
  // Sets the coins earned in this battle by hand, which makes the payout exactly 40.
  UIManager::Instance()->CurrentCoins = 40;
  const int coins = DataManager::Coins();
  const int level = DataManager::CurrentLevel();
  gm->OnGameWin();
  ASSERT_TRUE(RunUntil([] { return Shown("UICreator/WinScreen"); }));
  EXPECT_FALSE(Shown("UICreator/GamePlayScreen"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  Tap("UICreator/WinScreen/OnboardingView/ContinueButton");
  // The second tap falls while the first is still being carried out. It must not pay again: the
  // balance is checked now and once more after the return to the menu.
  Tap("UICreator/WinScreen/OnboardingView/ContinueButton");  // under the loading overlay's fade
  EXPECT_EQ(DataManager::Coins(), coins + 40);
  // Waits for both the menu event and the end of the battle's GameManager, so the level and
  // balance are read after the change of scene is complete.
  ASSERT_TRUE(RunUntil([this] { return Count("OnMainMenuShow") > 0 && !GameManager::Instance(); }));
  EXPECT_EQ(DataManager::CurrentLevel(), level + 1);
  EXPECT_FALSE(Shown("UICreator/WinScreen"));
  EXPECT_EQ(DataManager::Coins(), coins + 40);
}

TEST_F(BattleScreensFlowTest, AnOfferedDefenceCardTakesTheTapAboveTheScreens) {
  // Must be set before StartBattle() so that the offer is in place when the battle loads.
  offerDefenceCards = true;
  ASSERT_NE(StartBattle(), nullptr);
  ASSERT_TRUE(RunUntil([] { return eng::ui::FindWidget("DefenceManager/Card0") != nullptr; }));
  Frames(60);  // the card comes to rest
  EXPECT_TRUE(Shown("UICreator/GamePlayScreen"));
  // The battle is held back while the card is on offer; the tap on the card is what starts it.
  ASSERT_FALSE(GameManager::IsGameStart);
  Tap("DefenceManager/Card0");
  EXPECT_TRUE(RunUntil([] { return GameManager::IsGameStart; }, 300));
}

TEST_F(BattleScreensFlowTest, WithoutAMapTheLoseRestartReloadsTheBattleOnceInPlace) {
  GameManager* gm = StartBattle({{"UpgradebaleCardsConfig", {{"IsEnabled", true}}}});
  ASSERT_NE(gm, nullptr);
  gm->OnGameOver();
  ASSERT_TRUE(RunUntil([] { return Shown("UICreator/LoseScreen"); }));
  EXPECT_TRUE(Shown("UICreator/LoseScreen/RestartButton"));
  EXPECT_FALSE(Shown("UICreator/LoseScreen/RVButton"));
  // Capturing starts just before the taps, so the count covers only the restarts they cause.
  eng::log::Capture log;
  Tap("UICreator/LoseScreen/RestartButton");
  Tap("UICreator/LoseScreen/RestartButton");
  // gm is compared by address only. The reload replaces that object, so it must not be
  // dereferenced from here on.
  ASSERT_TRUE(RunUntil([gm] { return GameManager::Instance() && GameManager::Instance() != gm; }));
  ASSERT_TRUE(RunUntil([] { return !Shown("UICreator/LoseScreen"); }));
  // Gives a second reload, if the second tap had caused one, time to show up in the log.
  Frames(120);
  EXPECT_EQ(Logged(log, "Level Restart"), 1);
}

TEST_F(BattleScreensFlowTest, AWaveLevelLossOffersOneReviveThatRepairsTheCastle) {
  DataManager::SetCurrentLevel(3);
  GameManager* gm = StartBattle({{"SkardenLevelsConfig", {{"IsEnabled", true}}}});
  ASSERT_NE(gm, nullptr);
  CastleContoller* castle = CastleContoller::Instance();
  ASSERT_NE(castle, nullptr);
  // The full health is read before it is zeroed, as the revive must bring back this exact value.
  const int full = castle->castleHealth;
  castle->castleHealth = 0;
  gm->OnGameOver();
  ASSERT_TRUE(RunUntil([] { return Shown("UICreator/LoseScreen"); }));
  EXPECT_TRUE(Shown("UICreator/LoseScreen/RVButton"));
  // With a revive on offer the restart button is held back at first and appears within the next 60
  // frames.
  EXPECT_FALSE(Shown("UICreator/LoseScreen/RestartButton"));
  EXPECT_TRUE(Shown("UICreator/LoseScreen/Panel/WavesCleared"));
  Frames(60);
  EXPECT_TRUE(Shown("UICreator/LoseScreen/RestartButton"));

  Tap("UICreator/LoseScreen/RVButton");
  EXPECT_FALSE(Shown("UICreator/LoseScreen"));
  EXPECT_TRUE(Shown("UICreator/GamePlayScreen"));
  EXPECT_EQ(castle->castleHealth, full);

  // The revive is spent, so the second loss shows no revive button and the restart button is there
  // at once, without the delay.
  gm->OnGameOver();
  ASSERT_TRUE(RunUntil([] { return Shown("UICreator/LoseScreen"); }));
  EXPECT_FALSE(Shown("UICreator/LoseScreen/RVButton"));
  EXPECT_TRUE(Shown("UICreator/LoseScreen/RestartButton"));
}

}  // namespace

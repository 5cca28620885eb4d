/*
 * Raises a lost battle on a lose screen and checks which buttons it offers, what it writes, and
 * that repeated taps act once. The first test walks the conditions for the revive one at a time;
 * the second follows the continue through an interstitial to the level's restart. Both let the
 * screen run a frame before the loss, since it hides itself first and is then shown by the event.
 */
#include "BattleScreensFixture.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/UIEvents.h"
#include "platform/engine/Driver.h"
#include "platform/services/Pallimor.h"
#include "screens/LoseScreen.h"

namespace {

LoseScreen* MakeLoseScreen() {
  eng::GameObject* root = eng::CreateGameObject("LoseScreen");
  auto* screen = root->AddComponent<LoseScreen>();
  screen->_coinsText = BattleScreensTest::AddText(root, "CoinsText");
  screen->_progressText = BattleScreensTest::AddText(root, "ProgressText");
  screen->_RestartButton = BattleScreensTest::AddObject(root, "RestartButton");
  screen->_RVButton = BattleScreensTest::AddObject(root, "RVButton");
  return screen;
}

TEST_F(BattleScreensTest, TheReviveIsOfferedOnceInTheWaveLevelModeWithWavesLeftAndTheRestartFollows) {
  struct Case {
    bool waveLevel, wavesLeft, canDisplayRV, canUseDragon, offered;
  };
  // The first case meets all four conditions and each later one breaks a single condition, so each
  // is shown to be enough to withhold the revive.
  for (const Case c : {Case{true, true, true, true, true}, Case{false, true, true, true, false},
                       Case{true, false, true, true, false}, Case{true, true, false, true, false},
                       Case{true, true, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.waveLevel << c.wavesLeft << c.canDisplayRV << c.canUseDragon);
    Fresh();
    WaveLevelMode(c.waveLevel);
    // Whether a revive can be displayed follows from the level, so the level is picked to give the
    // wanted answer in each mode; the assertion below checks the pick.
    const int level = c.canDisplayRV ? (c.waveLevel ? 3 : 6) : 1;
    DataManager::SetCurrentLevel(level);
    ASSERT_EQ(DataManager::CanDisplayRV(), c.canDisplayRV);
    Generator(5, c.wavesLeft ? 3 : 5);
    GameManager* gm = Battle(25);
    gm->CanUseDragon = c.canUseDragon;
    LoseScreen* screen = MakeLoseScreen();
    Frames(1);
    ASSERT_FALSE(screen->gameObject()->activeSelf());

    eng::Time::SetTimeScale(0.0f);  // the reveal runs on real time
    GameEvents::GameLost();
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(screen->_coinsText), "25");
    EXPECT_EQ(TextOf(screen->_progressText), std::to_string(level));
    EXPECT_EQ(screen->_RVButton->activeSelf(), c.offered);
    EXPECT_EQ(screen->_RestartButton->activeSelf(), !c.offered);
    if (!c.offered) continue;
    // Offering the revive already uses it up, before any tap; this is what denies it at the second
    // loss.
    EXPECT_FALSE(gm->CanUseDragon);
    // The restart button stays hidden for 59 frames and appears on the 60th, 1 s after the loss.
    Frames(59);
    EXPECT_FALSE(screen->_RestartButton->activeSelf());
    Frames(1);
    EXPECT_TRUE(screen->_RestartButton->activeSelf());

    // The revive, tapped twice: one revive, and the game interface hides the screen.
    int revives = 0;
    GameEvents::OnGameStarted.Subscribe(
        nullptr, [&revives] { ++revives; }, &revives);
    screen->RVClicked();
    screen->RVClicked();
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    GameEvents::GameLost();  // the second loss offers no revive
    EXPECT_FALSE(screen->_RVButton->activeSelf());
    EXPECT_TRUE(screen->_RestartButton->activeSelf());
    // The handler refers to this pass's counter, so it has to go before the counter does.
    GameEvents::OnGameStarted.Unsubscribe(nullptr, &revives);
  }
}

TEST_F(BattleScreensTest, TheLoseContinueActsOncePerShowingAndOnlyInTheInterstitialsCompletion) {
  // Upgradable-cards mode: revamp on, no map; the continue restarts the level in place.
  RemoteConfigLoader::UpgradebaleCards.IsEnabled = true;
  DataManager::SetCurrentLevel(7);
  // The interstitial lasts five frames: four frames after the tap nothing may have restarted, and
  // two more take it past the end.
  eng::driver::SetInterstitialFrames(5);
  Battle();
  LoseScreen* screen = MakeLoseScreen();
  Frames(1);
  GameEvents::GameLost();
  eng::log::Capture log;
  screen->ReturnToLevelMap();
  // The first tap has claimed this showing, so neither a second continue nor a revive may act
  // while the interstitial is up.
  screen->ReturnToLevelMap();
  screen->RVClicked();
  Frames(4);
  EXPECT_FALSE(log.Contains(eng::log::Level::Info, "Level Restart"));
  Frames(2);
  int restarts = 0;
  for (const eng::log::Entry& e : log.Entries()) restarts += e.text == "Level Restart" ? 1 : 0;
  EXPECT_EQ(restarts, 1);
  int interstitials = 0;
  for (const auto& call : eng::Pallimor::Calls())
    if (call["op"] == "ShowInterstitial") {
      ++interstitials;
      EXPECT_EQ(call["args"]["interstitialType"], "Game_Lost");
    }
  EXPECT_EQ(interstitials, 1);
}

}  // namespace

/*
 * Drives the battle's overlay screen, its level progress bar and the cleared-waves panel through
 * the game's own events. Each test builds the bare widgets it needs, raises events such as
 * ShowGameUI or EnemyDefeated, and then reads the widgets, the time scale, the log or the recorded
 * service calls. The wave counts behind the bar and the panel come from a generator that the test
 * creates first. Tests of the overlay run one frame before showing it, because the screen hides
 * itself once it has started.
 */
#include "BattleScreensFixture.h"
#include "core/GameEvents.h"
#include "core/LevelMapController.h"
#include "core/UIEvents.h"
#include "platform/engine/Driver.h"
#include "platform/services/Pallimor.h"
#include "platform/ui/Slider.h"
#include "screens/GamePlayScreen.h"
#include "screens/LevelProgressBar.h"
#include "screens/LevelProgressInfo.h"

namespace {

// Builds the overlay on an active root with only the banner, the pause panel and the pause button.
// The message text sits under the banner object, so hiding the banner hides its text as well.
GamePlayScreen* MakeGamePlayScreen() {
  eng::GameObject* root = eng::CreateGameObject("GamePlayScreen");
  auto* screen = root->AddComponent<GamePlayScreen>();
  screen->_EnemiesComing = BattleScreensTest::AddObject(root, "EnemiesComing");
  screen->_messageText = BattleScreensTest::AddText(screen->_EnemiesComing.Get(), "Message");
  screen->_PauseScreen = BattleScreensTest::AddObject(root, "PauseScreen");
  screen->_PauseButton = BattleScreensTest::AddObject(root, "PauseButton");
  return screen;
}

// Counts log entries that contain the fragment, not occurrences, so an entry holding it twice
// still counts once.
int Count(const eng::log::Capture& log, std::string_view fragment) {
  int n = 0;
  for (const eng::log::Entry& e : log.Entries()) n += e.text.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

// Each way out of a battle runs in its own fresh world from the same paused state. It must bring
// the time scale back from 0 to 1 and hide the screen, or the menu that follows would stand still.
TEST_F(BattleScreensTest, APauseIsUndoneWhenTheBattleEndsOrTheMenuShows) {
  const std::pair<const char*, void (*)()> ends[] = {
      {"win", [] { GameEvents::GameWon(); }},
      {"loss", [] { GameEvents::GameLost(); }},
      {"menu", [] { UIEvents::ShowMainMenu(); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    Fresh();
    GamePlayScreen* screen = MakeGamePlayScreen();
    Frames(1);
    ASSERT_FALSE(screen->gameObject()->activeSelf());  // hidden once started
    UIEvents::ShowGameUI();
    // Showing the overlay is not enough for a pause button; it appears only with GameStarted.
    EXPECT_FALSE(screen->_PauseButton->activeSelf());
    GameEvents::GameStarted();
    EXPECT_TRUE(screen->_PauseButton->activeSelf());
    screen->PauseClicked(true);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(screen->_PauseScreen->activeSelf());
    end();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
  }
}

// The game is paused first, so a banner timed on scaled time would never go away. At 60 frames a
// second the second banner comes at frame 60 and must last to frame 180; the first banner's timer,
// if left running, would hide it at frame 120.
TEST_F(BattleScreensTest, TheBannerGoesAfterTwoSecondsOfRealTimeAndANewOneTakesItsTime) {
  GamePlayScreen* screen = MakeGamePlayScreen();
  Frames(1);
  UIEvents::ShowGameUI();
  screen->PauseClicked(true);
  GameEvents::ShowInGameMessage("Wave 1");
  EXPECT_TRUE(screen->_EnemiesComing->activeSelf());
  EXPECT_EQ(TextOf(screen->_messageText), "Wave 1");
  Frames(60);
  GameEvents::ShowInGameMessage("Wave 2");  // a second banner 1 s in: its own 2 s
  Frames(119);
  EXPECT_TRUE(screen->_EnemiesComing->activeSelf());
  EXPECT_EQ(TextOf(screen->_messageText), "Wave 2");
  Frames(1);
  EXPECT_FALSE(screen->_EnemiesComing->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);  // still paused throughout
}

TEST_F(BattleScreensTest, ARestartUnpausesActsOnceAndFallsBackToARestartWithoutAMap) {
  // (revamp mode, a map exists) -> what the restart does
  struct Case {
    bool revamp, map;
    int restarts;  // GameManager::OnRestart, logged "Level Restart"
    int lostReports;
  };
  // The first row is the wave-level mode, which restarts in place. With revamp on and a map
  // present, OnRestart is not called; without a map it is called after all. The lost battle is
  // reported once in each row.
  for (const Case c : {Case{false, false, 1, 1}, Case{true, true, 0, 1}, Case{true, false, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "revamp " << c.revamp << " map " << c.map);
    Fresh();
    RemoteConfigLoader::RevampConfig.IsEnabled = c.revamp;
    RemoteConfigLoader::UpgradebaleCards.IsEnabled = c.revamp && !c.map;
    RemoteConfigLoader::SkardenLevels.IsEnabled = !c.revamp;
    DataManager::SetCurrentLevel(7);  // interstitials allowed in every mode
    eng::driver::SetInterstitialFrames(5);
    Battle();
    if (c.map) eng::CreateGameObject("LevelMap")->AddComponent<LevelMapController>();
    GamePlayScreen* screen = MakeGamePlayScreen();
    Frames(1);
    UIEvents::ShowGameUI();
    screen->PauseClicked(true);
    // The capture begins after the set-up, so it holds only what the restart itself logs.
    eng::log::Capture log;
    screen->RestartLevel();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // A second press while the interstitial is up must do nothing: the counts below still find one
    // interstitial and one report.
    screen->RestartLevel();
    // The interstitial lasts 5 frames, so after 4 the restart is still pending, and 2 more take it
    // past its end. The time scale, by contrast, is back at 1 straight after the press.
    Frames(4);
    EXPECT_EQ(Count(log, "Level Restart"), 0);  // only in the interstitial's completion
    Frames(2);
    EXPECT_EQ(Count(log, "Level Restart"), c.restarts);
    int interstitials = 0, reports = 0;
    for (const auto& call : eng::Pallimor::Calls()) {
      interstitials += call["op"] == "ShowInterstitial" ? 1 : 0;
      reports += call["op"] == "OnGameFinished" ? 1 : 0;
    }
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(reports, c.lostReports);
  }
}

LevelProgressBar* MakeBar(int groups) {
  // Set up inactive, so the bar wakes with its widgets, as a template's builder leaves it.
  eng::GameObject* root = eng::CreateGameObject("LevelProgressBar");
  root->SetActive(false);
  auto* bar = root->AddComponent<LevelProgressBar>();
  bar->_slider = root->AddComponent<eng::ui::Slider>();
  bar->_barParent = root->AddComponent<eng::ui::RectTransform>();
  bar->_currentLevel = BattleScreensTest::AddText(root, "CurrentLevel");
  bar->_nextLevel = BattleScreensTest::AddText(root, "NextLevel");
  // One marker per group is enough, since the tests only ask which group is showing.
  for (int g = 0; g < groups; ++g) {
    IndicatorGroup group;
    group._indicators.emplace_back(BattleScreensTest::AddObject(root, "Boss"));
    bar->_bossIndicators.push_back(group);
  }
  root->SetActive(true);
  return bar;
}

// One digit per group in order, so "010" means that only the second group is showing. Each group
// must hold at least one indicator, as the first is read unchecked.
std::string Shown(const LevelProgressBar& bar) {
  std::string s;
  for (const IndicatorGroup& g : bar._bossIndicators) s += g._indicators[0]->activeSelf() ? '1' : '0';
  return s;
}

TEST_F(BattleScreensTest, TheWaveLevelBarShowsTheWholeLevelAndTheMarkersForItsWaveCount) {
  WaveLevelMode(true);
  Generator(12, 3);
  LevelProgressBar* bar = MakeBar(3);
  EXPECT_EQ(bar->_barParent->sizeDelta.y, 40.0f);
  GameEvents::EnemyDefeated(5, 10);
  // Wave 3 is in play, so two waves are done and 5 of 10 enemies add half a wave: 2.5 / 12, about
  // 0.208.
  EXPECT_FLOAT_EQ(bar->_slider->value(), (2.0f + 0.5f) / 12.0f);
  // A total of 0 must not reach the division; the wave then adds nothing and the bar stays at 2 /
  // 12.
  GameEvents::EnemyDefeated(1, 0);  // an empty wave: none of it
  EXPECT_FLOAT_EQ(bar->_slider->value(), 2.0f / 12.0f);
  UIEvents::ShowGameUI();
  EXPECT_EQ(bar->_slider->value(), 0.0f);

  // The counts sit on the edges of the groups: 5 is the last for the first marker, 6 and 10 bound
  // the second, and 11 is the first for the third.
  for (const auto& [waves, shown] : {std::pair{5, "100"}, {6, "010"}, {10, "010"}, {11, "001"}}) {
    SCOPED_TRACE(waves);
    LevelPatternGenerator::Instance()->_DebugWave =
        std::make_shared<WaveDataSO>(WaveDataSO{"", false, 5.0f, std::vector<WaveDefinition>(waves)});
    UIEvents::ShowMainMenu();
    EXPECT_EQ(Shown(*bar), shown);
  }
  // Removed so that only the shorter bar answers the next menu event. The generator keeps the
  // eleven-wave table from the last row.
  eng::Destroy(bar->gameObject());

  // Two groups authored: eleven waves use the last, with a warning naming the bar.
  LevelProgressBar* shortBar = MakeBar(2);
  eng::log::Capture log;
  UIEvents::ShowMainMenu();
  EXPECT_EQ(Shown(*shortBar), "01");
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "no indicator group 2"));
}

// Outside the wave-level mode the fill is the current wave alone, 1 of 4 or 0.25, whatever the
// generator's 3 of 12. The stored level counts from 0, so the labels show it plus 1 and plus 2;
// from the largest int, both would overflow 32 bits.
TEST_F(BattleScreensTest, TheBarOutsideTheWaveLevelModeShowsTheWaveAndTheLevelsIn64Bits) {
  Generator(12, 3);
  LevelProgressBar* bar = MakeBar(3);
  GameEvents::EnemyDefeated(1, 4);
  EXPECT_FLOAT_EQ(bar->_slider->value(), 0.25f);
  DataManager::SetCurrentLevel(std::numeric_limits<int>::max());
  UIEvents::ShowGameUI();
  EXPECT_EQ(Shown(*bar), "000");
  EXPECT_EQ(TextOf(bar->_currentLevel), "2147483648");
  EXPECT_EQ(TextOf(bar->_nextLevel), "2147483649");
}

TEST_F(BattleScreensTest, TheWavesClearedPanelCountsTheWavesBeforeTheCurrentOne) {
  WaveLevelMode(true);
  LevelPatternGenerator* generator = Generator(12, 1);
  eng::GameObject* panel = eng::CreateGameObject("WavesCleared");
  panel->SetActive(false);
  auto* info = panel->AddComponent<LevelProgressInfo>();
  info->_progressBar = AddImage(panel, "Fill");
  info->_WavesCompleted = AddText(panel, "Text");
  panel->SetActive(true);
  EXPECT_EQ(TextOf(info->_WavesCompleted), "Waves Cleared: 0");
  EXPECT_EQ(info->_progressBar->fillAmount(), 0.0f);
  // The wave changes while the panel is off, so the new text can only come from switching it on
  // again. Wave 4 in play means 3 cleared, and 3 / 12 fills a quarter.
  panel->SetActive(false);
  generator->currentWave = 4;
  panel->SetActive(true);
  EXPECT_EQ(TextOf(info->_WavesCompleted), "Waves Cleared: 3");
  EXPECT_FLOAT_EQ(info->_progressBar->fillAmount(), 3.0f / 12.0f);
}

}  // namespace

#include <algorithm>

#include "FlowFixture.h"
#include "battle/DefenceManager.h"
#include "core/DataManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/ThemeDecoration.h"
#include "core/UIManager.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/scene/World.h"

namespace {

const nlohmann::json kWaveLevel = {{"SkardenLevelsConfig", {{"IsEnabled", true}}}};
// The level-map mode only enters a battle by itself on the very first run; this mode always does.
const nlohmann::json kUpgradable = {{"UpgradebaleCardsConfig", {{"IsEnabled", true}}}};

// A decoration of that theme, made as content makes it: its number is set before its creation hook.
eng::Handle<ThemeDecoration> MakeDecoration(int number) {
  eng::World::BeginBuild();
  auto* decoration = eng::CreateGameObject("Decoration")->AddComponent<ThemeDecoration>();
  decoration->Number = number;
  eng::World::EndBuild();
  return decoration;
}

std::vector<std::string> PublisherOps() {
  std::vector<std::string> ops;
  for (const auto& call : eng::Pallimor::Calls()) ops.push_back(call["op"]);
  return ops;
}

}  // namespace

TEST_F(FlowTest, ALossDuringTheWinsWaitDoesNotLose) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  gm->OnGameStart();
  gm->OnGameWin();
  Frames(10);  // inside the 0.5 s wait
  gm->OnGameOver();
  gm->OnGameWin();
  Frames(120);
  EXPECT_EQ(Count("OnGameWin"), 1);
  EXPECT_EQ(Count("OnGameLost"), 0);
  EXPECT_TRUE(GameManager::IsGameWin);
  EXPECT_FALSE(GameManager::IsGameOver);
  EXPECT_EQ(DataManager::LevelAttempts(), 0);
}

TEST_F(FlowTest, AWinAfterALossIsIgnoredAndTheLossWaitsOneSecond) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  gm->OnGameOver();
  const std::int64_t f = eng::Time::frameCount();
  gm->OnGameWin();
  Frames(59);
  EXPECT_EQ(Count("OnGameLost"), 0);
  Frames(1);
  EXPECT_EQ(Count("OnGameLost"), 1);
  EXPECT_EQ(eng::Time::frameCount(), f + 60);
  Frames(60);
  EXPECT_EQ(Count("OnGameWin"), 0);
  EXPECT_EQ(DataManager::LevelAttempts(), 1);
}

TEST_F(FlowTest, ReviveThenWin) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  gm->OnGameStart();
  gm->OnGameOver();
  Frames(61);
  ASSERT_EQ(Count("OnGameLost"), 1);
  gm->RVUsed();
  EXPECT_FALSE(GameManager::IsGameOver);
  EXPECT_TRUE(GameManager::IsGameStart);
  EXPECT_EQ(Count("OnGameStarted"), 2);  // the battle's start, then the revive
  gm->OnGameWin();
  Frames(31);
  EXPECT_EQ(Count("OnGameWin"), 1);
}

TEST_F(FlowTest, TheWinIsAnnouncedOnlyFromTheInterstitialsCompletion) {
  // Interstitials are allowed past level index 5 outside the wave-level mode.
  for (int frames : {0, 45}) {
    SCOPED_TRACE(frames);
    TearDown();
    SetUp();
    eng::Store().SetInt("CompleteLevel", 6);
    GameManager* gm = StartBattle(kUpgradable, frames);
    ASSERT_NE(gm, nullptr);
    gm->OnGameWin();
    Frames(30);  // the 0.5 s wait
    EXPECT_EQ(PublisherOps().back(), frames == 0 ? "InterstitialComplete" : "ShowInterstitial");
    EXPECT_EQ(Count("OnGameWin"), frames == 0 ? 1 : 0);
    Frames(frames);
    EXPECT_EQ(Count("OnGameWin"), 1);
    EXPECT_EQ(PublisherOps().back(), "InterstitialComplete");
  }
}

TEST_F(FlowTest, NoInterstitialBeforeLevelSix) {
  eng::Store().SetInt("CompleteLevel", 5);
  GameManager* gm = StartBattle(kUpgradable);
  ASSERT_NE(gm, nullptr);
  gm->OnGameWin();
  Frames(30);
  EXPECT_EQ(Count("OnGameWin"), 1);
  for (const std::string& op : PublisherOps()) EXPECT_NE(op, "ShowInterstitial");
}

TEST_F(FlowTest, ASecondNextClickDoesNothing) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  gm->OnNextClick();
  gm->OnNextClick();
  Frames(2);
  EXPECT_EQ(DataManager::CurrentLevel(), 0);
}

TEST_F(FlowTest, SoldierUpgradesStartAgainEveryFortyLevels) {
  // saved level -> whether finishing it deletes the soldier keys; the very first battle does not.
  const std::pair<int, bool> cases[] = {{-1, false}, {38, false}, {39, true}, {79, true}, {40, false}};
  for (auto [level, wipes] : cases) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    eng::Store().SetInt("CompleteLevel", level);
    for (const std::string& key : GameManager::SoldierUpgradeKeys()) eng::Store().SetInt(key, 3);
    GameManager* gm = StartBattle(kWaveLevel);
    ASSERT_NE(gm, nullptr);
    // The defence cards' keys go by each card's Id, the wave-level pools' (100 on) included;
    // a key of no card stays.
    ASSERT_NE(DefenceManager::Instance(), nullptr);
    const std::vector<int> ids = DefenceManager::Instance()->AllCardIds();
    ASSERT_GT(ids.size(), 20u);
    for (int id : ids) eng::Store().SetInt(DefenceManager::SelectedKey(id), 1);
    eng::Store().SetInt("DefenceSelected999", 1);
    gm->OnNextClick();
    EXPECT_EQ(DataManager::CurrentLevel(), level + 1);
    for (const std::string& key : GameManager::SoldierUpgradeKeys())
      EXPECT_EQ(eng::Store().HasKey(key), !wipes) << key;
    for (int id : ids) EXPECT_EQ(eng::Store().HasKey(DefenceManager::SelectedKey(id)), !wipes) << id;
    EXPECT_TRUE(eng::Store().HasKey("DefenceSelected999"));
  }
}

TEST_F(FlowTest, WaveLevelLossOnTheFirstTwoLevelsWaitsForTheMysteryReward) {
  for (int level : {-1, 0, 1, 2}) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    eng::Store().SetInt("CompleteLevel", level);
    GameManager* gm = StartBattle(kWaveLevel);
    ASSERT_NE(gm, nullptr);
    WithoutInterimMysteryReward();
    std::function<void()> onClosed;
    UIEvents::OnMysteryLoot.Subscribe(
        nullptr, [&onClosed](const std::function<void()>& closed) { onClosed = closed; }, &kKey);
    gm->OnGameOver();
    Frames(61);
    const bool mystery = level == 0 || level == 1;
    EXPECT_EQ(static_cast<bool>(onClosed), mystery);
    EXPECT_EQ(Count("OnGameLost"), mystery ? 0 : 1);
    if (onClosed) onClosed();
    EXPECT_EQ(Count("OnGameLost"), 1);
  }
}

TEST_F(FlowTest, WithoutThePopUpAMysteryRewardClosesAtOnce) {
  eng::Store().SetInt("CompleteLevel", 0);
  GameManager* gm = StartBattle(kWaveLevel);
  ASSERT_NE(gm, nullptr);
  gm->OnGameOver();
  EXPECT_EQ(Count("OnGameLost"), 1);  // no 1 s wait either: the reward is offered and closed
  Frames(61);
  EXPECT_EQ(Count("OnGameLost"), 1);
}

TEST_F(FlowTest, TheLossIsReportedWhenTheBattleIsGoneBeforeTheMysteryRewardCloses) {
  eng::Store().SetInt("CompleteLevel", 0);
  GameManager* gm = StartBattle(kWaveLevel);
  ASSERT_NE(gm, nullptr);
  WithoutInterimMysteryReward();
  std::function<void()> onClosed;
  UIEvents::OnMysteryLoot.Subscribe(
      nullptr, [&onClosed](const std::function<void()>& closed) { onClosed = closed; }, &kKey);
  gm->OnGameOver();
  ASSERT_TRUE(onClosed);
  eng::Destroy(gm->gameObject());
  Frames(2);
  ASSERT_EQ(GameManager::Instance(), nullptr);
  onClosed();
  EXPECT_EQ(Count("OnGameLost"), 1);
  const auto& calls = eng::Pallimor::Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back()["op"], "OnGameFinished");
  EXPECT_EQ(calls.back()["args"]["levelComplete"], false);
}

TEST_F(FlowTest, LevelSumsStopAtTheEndsOfThe32BitRange) {
  eng::Store().SetInt("CompleteLevel", INT32_MAX);
  eng::Store().SetInt("LevelAttempts", INT32_MAX);
  GameManager* gm = StartBattle(kWaveLevel);
  ASSERT_NE(gm, nullptr);
  const auto& calls = eng::Pallimor::Calls();
  auto started =
      std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c["op"] == "OnGameStarted"; });
  ASSERT_NE(started, calls.end());
  EXPECT_EQ((*started)["args"]["levelNumber"], "2147483647");
  EXPECT_EQ(UIManager::CurrentLevelNumber(), INT32_MAX);
  gm->OnGameOver();
  EXPECT_EQ(DataManager::LevelAttempts(), INT32_MAX);
  gm->OnNextClick();
  EXPECT_EQ(DataManager::CurrentLevel(), INT32_MAX);
  // The editor's level jump: a request for level N sets the saved level to N - 2, then advances.
  gm->isNextClicked = false;
  gm->LevelChanged(INT32_MIN);
  EXPECT_EQ(DataManager::CurrentLevel(), INT32_MIN + 1);
}

TEST_F(FlowTest, TheGameStartReleasesTheFirstWaveIntoTheArmyGroup) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  ASSERT_NE(generator, nullptr);
  gm->OnGameStart();
  for (int i = 0; i < 600 && generator->currentWave == 0; ++i) Frames(1);
  EXPECT_EQ(generator->currentWave, 1);
  EXPECT_FALSE(gm->ArmyGroup.empty());
  EXPECT_EQ(gm->ArmyGroup, generator->CurrentWaveUnits());
  for (const auto& unit : gm->ArmyGroup) EXPECT_TRUE(unit->activeInHierarchy());
}

TEST_F(FlowTest, LevelReportsCountFromOneAtTheStartAndFromTheSavedLevelAtTheEnd) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  gm->OnGameOver();
  Frames(61);
  const auto& calls = eng::Pallimor::Calls();
  auto started =
      std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c["op"] == "OnGameStarted"; });
  auto finished =
      std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c["op"] == "OnGameFinished"; });
  ASSERT_NE(started, calls.end());
  ASSERT_NE(finished, calls.end());
  EXPECT_EQ((*started)["args"]["levelNumber"], "1");
  EXPECT_EQ((*finished)["args"]["levelNumber"], "-1");
  EXPECT_EQ((*finished)["args"]["levelComplete"], false);
  // In this order; no wave released yet; nothing bought, so every index is 0.
  EXPECT_EQ((*finished)["args"]["eventProperties"].dump(),
            R"({"CurrentCoins":"0","FireRate":"0","Damage":"0","Health":"0","CurrentWave":"0"})");
  // Without a wave generator the key is left out.
  eng::Destroy(LevelPatternGenerator::Instance()->gameObject());
  gm->GameLostTrack();
  EXPECT_EQ(calls.back()["args"]["eventProperties"].dump(),
            R"({"CurrentCoins":"0","FireRate":"0","Damage":"0","Health":"0"})");
}

TEST_F(FlowTest, TheFirstRunsScreenIsSavedOnceAndRenderedAtFourFifths) {
  struct Case {
    int savedWidth, savedHeight;  // 0: nothing saved yet
    int screenWidth, screenHeight;
    int renderWidth, renderHeight;
  };
  const Case cases[] = {
      {0, 0, 1080, 2340, 864, 1872},
      {0, 0, 1081, 2341, 864, 1872},        // truncated
      {1000, 2000, 1080, 2340, 800, 1600},  // a later run keeps the first run's size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    TearDown();
    SetUp();
    if (c.savedHeight != 0) {
      eng::Store().SetInt("HeightPix", c.savedHeight);
      eng::Store().SetInt("WidthPix", c.savedWidth);
    }
    eng::Screen::SetSize(c.screenWidth, c.screenHeight);
    GameManager* gm = StartBattle();
    ASSERT_NE(gm, nullptr);
    const int height = c.savedHeight != 0 ? c.savedHeight : c.screenHeight;
    const int width = c.savedWidth != 0 ? c.savedWidth : c.screenWidth;
    EXPECT_EQ(eng::Store().GetInt("HeightPix"), height);
    EXPECT_EQ(eng::Store().GetInt("WidthPix"), width);
    EXPECT_EQ(gm->HeightPix, height);
    EXPECT_EQ(gm->WidthPix, width);
    EXPECT_EQ(eng::Screen::renderWidth(), c.renderWidth);
    EXPECT_EQ(eng::Screen::renderHeight(), c.renderHeight);
    EXPECT_TRUE(eng::Screen::fullScreen());
    EXPECT_EQ(eng::Application::targetFrameRate, 60);
  }
}

TEST_F(FlowTest, ThemeDecorationsGoWhenTheBattlesThemeDiffers) {
  // Before any battle: one of each number is kept, across the start-up scene loads too.
  eng::Handle<ThemeDecoration> three = MakeDecoration(3);
  eng::Handle<ThemeDecoration> secondThree = MakeDecoration(3);
  eng::Handle<ThemeDecoration> four = MakeDecoration(4);
  EXPECT_TRUE(three);
  EXPECT_FALSE(secondThree);
  GameManager* gm = StartBattle(kUpgradable);  // the battle content is theme 1
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(gm->Theme, 3);
  ASSERT_NE(gm->Theme, 4);
  // The controller rechecks the theme-3 decoration, and the theme-4 one only when there is none.
  EXPECT_FALSE(three);
  EXPECT_TRUE(four);
  eng::Handle<GameManager> first(gm);
  gm->OnNextClick();  // a fresh battle: now there is no theme-3 decoration
  Frames(5);
  ASSERT_FALSE(first);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_FALSE(four);

  // Made during a battle, a decoration is compared at once.
  GameManager::Instance()->Theme = 4;
  EXPECT_TRUE(MakeDecoration(4));
  EXPECT_FALSE(MakeDecoration(3));
}

TEST_F(FlowTest, ARestartInTheWaveLevelModeReloadsTheBattleAndReportsTheLossOnce) {
  GameManager* gm = StartBattle(kWaveLevel);
  ASSERT_NE(gm, nullptr);
  eng::Handle<GameManager> first(gm);
  gm->OnGameOver();
  Frames(61);
  eng::Time::SetTimeScale(0.0f);  // a restart pressed while paused still goes through
  gm->OnRestart();
  Frames(120);
  GameManager* fresh = GameManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(first);  // the battle content was reloaded
  EXPECT_FALSE(GameManager::IsGameOver);
  int finished = 0;
  for (const auto& call : eng::Pallimor::Calls()) finished += call["op"] == "OnGameFinished" ? 1 : 0;
  EXPECT_EQ(finished, 1);
  EXPECT_GE(Count("OnMainMenuShow"), 1);
}

TEST_F(FlowTest, ARestartInTheLevelMapModeReloadsTheWholeContent) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  eng::Handle<GameManager> first(gm);
  eng::Scene* map = eng::SceneManager::GetSceneByName("LevelMap");
  ASSERT_NE(map, nullptr);
  gm->OnRestart();
  Frames(61);  // 1 s of game time, then the map is loaded in place of everything
  EXPECT_FALSE(first);
  eng::Scene* reloaded = eng::SceneManager::GetSceneByName("LevelMap");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_NE(reloaded, map);
  EXPECT_EQ(eng::SceneManager::LoadedScenes().size(), 1u);
  Frames(60);  // still the first run, so the map goes straight into a fresh battle
  EXPECT_NE(GameManager::Instance(), nullptr);
}

TEST_F(FlowTest, DeductingCoinsHasNoFloorAndCannotOverflow) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  DataManager::SetCoins(30);
  gm->DeductCoins(50);
  EXPECT_EQ(DataManager::Coins(), -20);
  DataManager::SetCoins(INT32_MIN + 5);
  gm->DeductCoins(10);
  EXPECT_EQ(DataManager::Coins(), INT32_MIN);
}

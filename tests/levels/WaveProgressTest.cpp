#include <cmath>
#include <string>
#include <vector>

#include "LevelsFixture.h"
#include "core/BattleHooks.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "levels/EnemyController.h"
#include "levels/EnemyGroupChecker.h"
#include "levels/LevelEnemyDecider.h"
#include "platform/ui/Image.h"

namespace {

using nlohmann::json;

// A battle: the flow controller with the wave progress, the generator, and fake mystery and
// defence card listeners that note after how many cleared waves they were offered and close at
// once. Deaths are reported as the units would report them.
class WaveProgressTest : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    events.clear();
    won = false;
    DataManager::SetCurrentLevel(3);
    DataManager::SetShouldReceiveFreeMystery(false);
    eng::GameObject* flow = eng::CreateGameObject("GameManager");
    battle = flow->AddComponent<GameManager>();
    progress = flow->AddComponent<EnemyController>();
    UIEvents::OnMysteryLoot.Subscribe(
        nullptr,
        [this](const std::function<void()>& onClosed) {
          events.push_back("mystery@" + std::to_string(progress->completedWaves));
          if (closeMystery) onClosed();
        },
        &kMysteryKey);
    BattleHooks::showCard = [this](const std::function<void()>& onFinished) {
      events.push_back("offer@" + std::to_string(progress->completedWaves));
      onFinished();
    };
  }

  // Starts the level and releases its first wave; `table`, when given, is played instead.
  void Begin(const json& tables, LevelPatternGenerator::Table table = nullptr) {
    generator = MakeGenerator(Waves(tables));
    generator->_DebugWave = std::move(table);
    generator->StartLoadingNextLevel();
    ASSERT_TRUE(RunUntil([&] { return generator->PreparedWaveCount() == 1 && !generator->Preparing(); }));
    generator->StartNextWave();
    ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 1; }));
  }

  void Kill(int n) {
    for (int i = 0; i < n; ++i) progress->AddOneDeath();
    if (GameManager::IsGameWin && !won) {
      won = true;
      events.push_back("win@" + std::to_string(progress->completedWaves));
    }
  }

  // Kills every released wave as it comes until the level is won (or nothing more comes).
  void PlayOut() {
    for (int wave = 1; !won; ++wave) {
      if (!RunUntil([&] { return generator->currentWave == wave; }, 200)) return;
      Kill(progress->CurrentWave);
    }
  }

  GameManager* battle = nullptr;
  EnemyController* progress = nullptr;
  LevelPatternGenerator* generator = nullptr;
  std::vector<std::string> events;
  bool closeMystery = true;
  bool won = false;
  static inline const char kMysteryKey = 0;
};

TEST_F(WaveProgressTest, AClearedWaveLeadsToTheMysteryTheOffersTheNextWaveOrTheWin) {
  struct Case {
    const char* name;
    bool cards;
    int mysteryRate;
    bool waveLevel;
    int popUpRate;
    int level;
    bool freeMystery;
    int waves;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"every fifth wave", true, 5, false, 2, 3, false, 11, {"mystery@5", "mystery@10", "win@11"}},
      {"every wave", true, -1, false, 2, 3, false, 3, {"mystery@1", "mystery@2", "mystery@3", "win@3"}},
      {"rate 0: none", true, 0, false, 2, 3, false, 3, {"win@3"}},
      {"rate 0: the free mystery at the end", true, 0, false, 2, 3, true, 3, {"mystery@3", "win@3"}},
      {"level 0 ends on a mystery", true, 7, false, 2, 0, false, 3, {"mystery@3", "win@3"}},
      {"no upgradable cards: none", false, -1, false, 2, 0, true, 2, {"win@2"}},
      {"offers every second wave while waves remain",
       false,
       5,
       true,
       2,
       3,
       false,
       6,
       {"offer@2", "offer@4", "win@6"}},
      {"no offers outside the wave-level mode", false, 5, false, 2, 3, false, 4, {"win@4"}},
      {"a mystery, then the offer", true, 2, true, 2, 3, false, 3, {"mystery@2", "offer@2", "win@3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    RemoteConfigLoader::UpgradebaleCards.IsEnabled = c.cards;
    RemoteConfigLoader::UpgradebaleCards.MysteryPrizeRate = c.mysteryRate;
    RemoteConfigLoader::SkardenLevels.IsEnabled = c.waveLevel;
    RemoteConfigLoader::SkardenLevels.PopUpRate = c.popUpRate;
    DataManager::SetCurrentLevel(c.level);
    DataManager::SetShouldReceiveFreeMystery(c.freeMystery);
    Begin({{"A", Table(c.waves, 1)}});
    PlayOut();
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(progress->completedWaves, c.waves);
    EXPECT_EQ(generator->currentWave, c.waves);
  }
}

TEST_F(WaveProgressTest, TheSixthDeathOfASixUnitWaveClearsItAndTheCounterFollowsTheMode) {
  std::vector<std::pair<int, int>> defeated;
  GameEvents::OnEnemyDefeated.Subscribe(
      nullptr, [&](int d, int t) { defeated.emplace_back(d, t); }, &kMysteryKey);
  Begin({{"A", Table(2, 6)}});
  EXPECT_EQ(progress->CurrentWave, 6);
  EXPECT_EQ(progress->TotalEnemy, 12);  // the whole level
  Kill(5);
  EXPECT_EQ(progress->completedWaves, 0);
  Kill(1);
  EXPECT_EQ(progress->completedWaves, 1);
  EXPECT_EQ(defeated.back(), std::make_pair(6, 12));  // (deaths, level total)
  ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 2; }, 100));
  EXPECT_EQ(progress->WaveDeathCount, 0);
  EXPECT_EQ(progress->DeathCount, 6);

  // In the wave-level mode the counter shows the wave: (wave deaths, wave units).
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  Kill(2);
  EXPECT_EQ(defeated.back(), std::make_pair(2, 6));
}

TEST_F(WaveProgressTest, DeathsAfterAClearCountNoFurtherWave) {
  // Units spawned by a unit (or a boss's helpers) die after their wave was cleared.
  RemoteConfigLoader::UpgradebaleCards.IsEnabled = true;
  RemoteConfigLoader::UpgradebaleCards.MysteryPrizeRate = -1;
  Begin({{"A", Table(3, 2)}});
  progress->AddEnemy(2);
  Kill(2);
  Kill(2);
  EXPECT_EQ(progress->completedWaves, 1);
  EXPECT_EQ(events, std::vector<std::string>{"mystery@1"});
  Frames(60);
  EXPECT_EQ(generator->currentWave, 2);  // one release, not three
  EXPECT_FALSE(GameManager::IsGameWin);
  // The next wave is counted afresh.
  Kill(2);
  EXPECT_EQ(progress->completedWaves, 2);
}

TEST_F(WaveProgressTest, AClearedWaveWaitsForTheDragonToLand) {
  RemoteConfigLoader::UpgradebaleCards.IsEnabled = true;
  RemoteConfigLoader::UpgradebaleCards.MysteryPrizeRate = -1;
  bool flying = true;
  BattleHooks::dragonIsFlying = [&] { return flying; };
  Begin({{"A", Table(2, 2)}});
  Kill(2);
  EXPECT_EQ(progress->completedWaves, 1);
  Frames(30);
  EXPECT_TRUE(events.empty());
  flying = false;
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"mystery@1"});
  ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 2; }, 100));
}

TEST_F(WaveProgressTest, ATimedLevelIsWonWhenItsDeathsReachItsTotalEvenMidWave) {
  const json timed = {{"TimedWaves", true}, {"WaveTimer", 30.0}, {"_waveDefinitions", {Row(1), Row(3)}}};
  Begin({{"A", timed}});
  // The first unit's two spawned units die first: their wave is cleared and the next released.
  progress->AddEnemy(2);
  Kill(2);
  EXPECT_EQ(progress->completedWaves, 1);
  ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 2; }, 100));
  EXPECT_EQ(progress->TotalEnemy, 4);
  Kill(2);  // the first unit and one of the second wave's three
  EXPECT_TRUE(GameManager::IsGameWin);
  EXPECT_LT(progress->WaveDeathCount, progress->CurrentWave);
  EXPECT_EQ(progress->completedWaves, 1);
}

// Tables as content built in code gives them: the reader drops waves without cells.
LevelPatternGenerator::Table Built(const std::vector<std::vector<const char*>>& waves) {
  auto table = std::make_shared<WaveDataSO>();
  for (const auto& wave : waves) {
    WaveDefinition& definition = table->_waveDefinitions.emplace_back();
    for (const char* kind : wave) definition._CellDefinitions.push_back({kind, 0, 0});
  }
  return table;
}

TEST_F(WaveProgressTest, AWaveWithoutUnitsIsClearedAsItIsReleased) {
  // Thief is in no enemy table, so its wave comes without units, as does a wave of no cells.
  Begin({{"A", Table(1, 1)}}, Built({{"Thief"}, {}, {"Base"}}));
  ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 3; }, 100));
  EXPECT_EQ(progress->completedWaves, 2);
  Kill(1);
  EXPECT_TRUE(GameManager::IsGameWin);

  // A level with nothing in it is won at once, its bar full rather than NaN.
  TearDown();
  SetUp();
  RemoteConfigLoader::RevampConfig.IsEnabled = true;
  auto* ui = eng::CreateGameObject("HUD")->AddComponent<UIManager>();
  auto* fill = eng::CreateGameObject("Fill")->AddComponent<eng::ui::Image>();
  ui->SliderFiller = fill;
  fill->SetFillAmount(0.5f);
  generator = MakeGenerator(Waves({{"A", Table(1, 1)}}));
  generator->_DebugWave = Built({{}});
  generator->StartLoadingNextLevel();  // the HUD presses Play by itself in this mode
  ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 1; }, 100));
  EXPECT_EQ(progress->TotalEnemy, 0);
  EXPECT_TRUE(GameManager::IsGameWin);
  EXPECT_FALSE(std::isnan(fill->fillAmount()));
  EXPECT_EQ(fill->fillAmount(), 1.0f);
}

// A released object that can report no death (a kind whose behaviour is not there) would keep
// its wave from clearing: it is left out of the count, with one warning.
TEST_F(WaveProgressTest, AReleasedObjectThatCannotDieIsNotCounted) {
  Begin({{"A", Table(2, 2)}});
  eng::log::Capture log;
  battle->ArmyGroup.emplace_back(eng::CreateGameObject("Enemy_Inert"));
  battle->ArmyGroup.emplace_back(eng::CreateGameObject("Enemy_Inert"));
  progress->WaveCreated();
  EXPECT_EQ(progress->CurrentWave, 2);
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
  EXPECT_TRUE(
      log.Contains(eng::log::Level::Warning, "\"Enemy_Inert\" has no enemy unit or balloon behaviour"));
  Kill(2);
  EXPECT_EQ(progress->completedWaves, 1);
}

TEST_F(WaveProgressTest, DeathsAfterTheLevelEndedAreOnlyCounted) {
  Begin({{"A", Table(2, 2)}});
  GameManager::IsGameOver = true;
  Kill(3);
  EXPECT_EQ(progress->DeathCount, 3);
  EXPECT_EQ(progress->completedWaves, 0);
  Frames(30);
  EXPECT_EQ(generator->currentWave, 1);
  EXPECT_TRUE(EnemyController::levelCompleted());
}

TEST_F(WaveProgressTest, HeroesFindTheNearestLivingUnitOfTheReleasedWaves) {
  Begin({{"A", Table(2, 3)}});
  ASSERT_EQ(progress->TotalTargets.size(), 3u);
  for (const auto& t : progress->TotalTargets) t->IsAlive = true;
  // The row stands at z = 40 from x = -20, 2 m apart.
  WaveTarget* second = progress->TotalTargets[1].Get();
  EXPECT_EQ(progress->NearestTarget({-18.0f, 0.0f, 40.0f}), second);
  second->IsAlive = false;
  EXPECT_EQ(progress->NearestTarget({-18.0f, 0.0f, 40.0f}), progress->TotalTargets[0].Get());  // tie: first
  for (const auto& t : progress->TotalTargets) t->IsAlive = false;
  EXPECT_EQ(progress->NearestTarget({0.0f, 0.0f, 0.0f}), progress->TotalTargets[0].Get());

  // The next release drops the dead and adds the new wave.
  progress->TotalTargets[2]->IsAlive = true;
  Kill(3);
  ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 2; }, 100));
  ASSERT_EQ(progress->TotalTargets.size(), 4u);
  EXPECT_TRUE(progress->TotalTargets[0]->IsAlive);

  progress->TotalTargets.clear();
  EXPECT_EQ(progress->NearestTarget({0.0f, 0.0f, 0.0f}), nullptr);
}

TEST_F(WaveProgressTest, TheOnboardingFlagIsTheControllersWhileItLives) {
  progress->IsOnBoarding = true;
  EXPECT_TRUE(BattleHooks::WaveIsOnBoarding());
  eng::Destroy(progress);
  Frames(1);
  EXPECT_FALSE(BattleHooks::waveIsOnBoarding);
  // A hook another controller filled since is left alone.
  auto* first = eng::CreateGameObject("A")->AddComponent<EnemyController>();
  eng::CreateGameObject("B")->AddComponent<EnemyController>()->IsOnBoarding = true;
  eng::Destroy(first);
  Frames(1);
  EXPECT_TRUE(BattleHooks::WaveIsOnBoarding());
}

// ---- unit groups ----------------------------------------------------------------------------

TEST_F(LevelsTest, AGroupGoesWithItsLastUnitOrAtItsNextCheck) {
  eng::GameObject* group = eng::CreateGameObject("Group");
  eng::GameObject* a = eng::CreateGameObject("A", group);
  eng::GameObject* b = eng::CreateGameObject("B", group);
  auto* checker = group->AddComponent<EnemyGroupChecker>();
  const eng::Handle<eng::GameObject> handle(group);
  a->SetParent(nullptr);
  checker->OnChildUpdate();
  EXPECT_TRUE(handle);
  b->SetParent(nullptr);  // the last unit leaves, then tells the group
  checker->OnChildUpdate();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(checker->Alive);

  // Emptied without a word: the 2 s check removes it.
  group = eng::CreateGameObject("Group");
  eng::GameObject* c = eng::CreateGameObject("C", group);
  group->AddComponent<EnemyGroupChecker>();
  const eng::Handle<eng::GameObject> second(group);
  Frames(1);
  eng::Destroy(c);
  Frames(60);  // 1 s
  EXPECT_TRUE(second);
  ASSERT_TRUE(RunUntil([&] { return !second; }, 90));
}

// ---- fixed-layout levels --------------------------------------------------------------------

TEST_F(LevelsTest, AFixedLayoutLevelPlacesTheGroupOfItsNumber) {
  // Group i has i units.
  std::vector<std::string> groups;
  std::vector<int> progressions;
  for (int i = 1; i <= 10; ++i) {
    groups.push_back(std::string("Group").append(std::to_string(i)));
    progressions.push_back(i * 10);
  }
  struct Case {
    int savedLevel;  // the index; the level number is one more
    int group;
    int additional;
  };
  const std::vector<Case> cases = {
      {-1, 1, 0},    // before the first level is finished: level 1
      {22, 3, 0},    // level 23
      {19, 10, 60},  // level 20
      {39, 10, 60},  // level 40
      {69, 10, 60},  // level 70
      {49, 10, 0},   // level 50
      {50, 1, 0},    // level 51
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedLevel);
    TearDown();
    SetUp();
    for (int i = 1; i <= 10; ++i) {
      eng::Templates::Register({groups[static_cast<std::size_t>(i - 1)], [i](eng::GameObject& group) {
                                  for (int u = 0; u < i; ++u)
                                    eng::CreateGameObject("Unit", &group)->AddComponent<TestTarget>();
                                }});
    }
    DataManager::SetCurrentLevel(c.savedLevel);
    eng::GameObject* flow = eng::CreateGameObject("GameManager");
    auto* gm = flow->AddComponent<GameManager>();
    auto* progress = flow->AddComponent<EnemyController>();
    auto* ui = eng::CreateGameObject("HUD")->AddComponent<UIManager>();
    eng::GameObject* level = eng::CreateGameObject("Level");
    level->transform().localPosition = {5.0f, 0.0f, 5.0f};
    level->SetActive(false);  // its fields are in place before it wakes, as a scene's are
    auto* decider = level->AddComponent<LevelEnemyDecider>();
    decider->LevelEnemies = groups;
    decider->ProgressionNumber = progressions;
    decider->gm = gm;
    decider->uIManager = ui;
    level->SetActive(true);

    EXPECT_EQ(decider->a, c.group);
    EXPECT_EQ(progress->Additional, c.additional);
    ASSERT_EQ(level->childCount(), 1);
    EXPECT_EQ(level->GetChild(0)->transform().position(), glm::vec3(5.0f, 0.0f, 5.0f));
    ASSERT_EQ(gm->ArmyGroup.size(), static_cast<std::size_t>(c.group));
    EXPECT_TRUE(gm->ArmyGroup.back().Is(level->GetChild(0)->GetChild(c.group - 1)));
    EXPECT_EQ(ui->ProgressionPersantage, static_cast<float>(c.group * 10));
    Frames(1);  // the wave progress counts the army as it starts
    EXPECT_EQ(progress->TotalEnemy, c.group + c.additional);
  }
}

TEST_F(LevelsTest, AFixedLayoutLevelWithShortListsWarnsAndGoesOn) {
  DataManager::SetCurrentLevel(4);  // level 5, group 5
  eng::GameObject* flow = eng::CreateGameObject("GameManager");
  auto* gm = flow->AddComponent<GameManager>();
  eng::log::Capture log;
  eng::GameObject* level = eng::CreateGameObject("Level");
  level->SetActive(false);
  auto* decider = level->AddComponent<LevelEnemyDecider>();
  decider->LevelEnemies = {"Only"};
  decider->gm = gm;
  level->SetActive(true);
  EXPECT_EQ(decider->a, 5);
  EXPECT_TRUE(gm->ArmyGroup.empty());
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "no group template 5"));
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "no progression number 5"));
}

}  // namespace

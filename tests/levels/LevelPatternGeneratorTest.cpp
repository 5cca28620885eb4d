#include <algorithm>

#include "LevelsFixture.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"

namespace {

using nlohmann::json;

class GeneratorTest : public LevelsTest {
 protected:
  // Starts a level and runs until its first wave is fully prepared.
  void LoadLevel(LevelPatternGenerator* generator) {
    generator->StartLoadingNextLevel();
    ASSERT_TRUE(RunUntil([&] { return generator->PreparedWaveCount() == 1 && !generator->Preparing(); }));
  }
  void Release(LevelPatternGenerator* generator) {
    const int before = generator->currentWave;
    generator->StartNextWave();
    ASSERT_TRUE(RunUntil([&] { return generator->currentWave == before + 1; }));
  }
  static int ActiveUnits(LevelPatternGenerator* generator) {
    int n = 0;
    for (eng::GameObject* child : generator->gameObject()->children())
      n += child->activeSelf() && child->name.find("_Holder") == std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(GeneratorTest, TheLevelsTableFollowsOnboardingDebugReplacementPruningAndTheLevel) {
  // Twelve tables: 0 to 9 short, 10 of 15 waves, 11 of 16 (named by index).
  json tables = json::object();
  for (int i = 0; i < 12; ++i)
    tables[std::string("T").append(std::to_string(100 + i))] = Table(i < 10 ? 2 : 15 + (i - 10), 1);
  const json extra = {{"_tutorialWave", "T100"}, {"_skardenTutorialWave", "T101"}};
  struct Case {
    bool waveLevel;
    int level;        // CurrentLevel
    int replaceWith;  // a nerf entry for this level's number; 0: none
    bool debug;       // _DebugWave set to table 3
    int table;        // expected table index
  };
  const Case cases[] = {
      {true, -1, 0, true, 1},    // onboarding comes first, in its mode's tutorial
      {false, -1, 0, false, 0},  // no onboarding outside the wave-level mode: -1 plays table 0
      {false, 0, 0, false, 0},   {false, 5, 0, true, 3},    // the debug table wins over the level
      {false, 11, 4, false, 3},                             // level number 12 plays level number 4's table
      {false, 11, 0, false, 11}, {false, 12, 0, false, 0},  // modulo
      {false, 25, 0, false, 1},  {true, 11, 0, false, 11},  // not yet round the list: nothing pruned
      {true, 12, 0, false, 10},  // round it: only tables of 15 waves or more, from the first of them
      {true, 13, 0, false, 11},  {true, 14, 0, false, 10},
      {true, 12, 2, false, 1},    // replacements index the whole list
      {true, 12, -3, false, 10},  // a replacement below 1 is ignored
      {true, 12, 0, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "waveLevel " << c.waveLevel << " level " << c.level << " replace "
                                    << c.replaceWith << " debug " << c.debug);
    eng::Engine::Reset();
    SetUp();
    RemoteConfigLoader::SkardenLevels.IsEnabled = c.waveLevel;
    LevelPatternGenerator* generator = MakeGenerator(Waves(tables, extra));
    DataManager::SetCurrentLevel(c.level);
    if (c.debug) generator->_DebugWave = generator->_WaveDefinitions[3];
    if (c.replaceWith != 0) balance->_nerfedLevels = {{c.level + 1, true, c.replaceWith, 0.0f}};
    eng::log::Capture log;
    ASSERT_NE(generator->_currentWaveInfo(), nullptr);
    EXPECT_EQ(generator->_currentWaveInfo()->name, std::string("T").append(std::to_string(100 + c.table)));
    EXPECT_EQ(generator->_WaveDefinitions.size(), 12u);  // the choice never changes the list
    EXPECT_EQ(log.Count(eng::log::Level::Warning), c.replaceWith < 0 ? 1 : 0);  // once, however often asked
  }
}

TEST_F(GeneratorTest, PruningNeverEmptiesTheListAndNoTableMeansNothingToPlay) {
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(2, 1)}, {"B", Table(3, 1)}}));
  DataManager::SetCurrentLevel(7);
  EXPECT_EQ(generator->_currentWaveInfo()->name, "B");  // no table is long: the last one stays
  generator->_WaveDefinitions.clear();
  EXPECT_EQ(generator->_currentWaveInfo(), nullptr);
  EXPECT_EQ(generator->TotalWaves(), 0);
  EXPECT_FALSE(generator->HasRemainingWaves());
  eng::log::Capture log;
  generator->InstatiateNextWave();
  EXPECT_EQ(generator->PreparedWaveCount(), 0);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "no wave table"));
}

TEST_F(GeneratorTest, CellsStandOnTheFormationGrid) {
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(1, 1)}}));
  generator->StartPosition = {3.0f, 1.0f, 40.0f};
  generator->XSpacing = 2.0f;
  generator->YSpacing = 2.5f;
  struct Case {
    int maxWidth, x, y;
    glm::vec3 at;
  };
  const Case cases[] = {
      {20, 10, 0, {3.0f, 1.0f, 40.0f}},  // the centre column
      {20, 0, 0, {-17.0f, 1.0f, 40.0f}}, {20, 10, 2, {3.0f, 1.0f, 35.0f}},
      {21, 10, 0, {3.0f, 1.0f, 40.0f}},  // 21 / 2 is 10
      {21, 11, 1, {5.0f, 1.0f, 37.5f}},
  };
  for (const Case& c : cases) {
    generator->MaxWidth = c.maxWidth;
    EXPECT_EQ(generator->GridPosition({"Base", c.x, c.y}), c.at) << c.maxWidth << " " << c.x << " " << c.y;
  }
}

TEST_F(GeneratorTest, APreparedWaveIsInactiveClonesInFormationBalloonsFiveHigher) {
  LevelPatternGenerator* generator =
      MakeGenerator(Waves({{"A", json::array({json::array({{"Sword", 10, 0}, {"Baloon", 0, 2}})})}}));
  LoadLevel(generator);
  std::vector<eng::GameObject*> units;
  for (eng::GameObject* child : root->children())
    if (child->name.find("_Holder") == std::string::npos) units.push_back(child);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0]->name, "T_Unit");
  EXPECT_FALSE(units[0]->activeSelf());
  EXPECT_EQ(units[0]->transform().position(), glm::vec3(0.0f, 0.0f, 40.0f));
  EXPECT_EQ(units[0]->transform().localScale, glm::vec3(0.75f));  // from its kind's template
  EXPECT_EQ(units[0]->GetComponent<TestTarget>()->awakes, 0);     // nothing runs before the release
  EXPECT_EQ(units[1]->transform().position(), glm::vec3(-20.0f, 5.0f, 35.0f));
}

TEST_F(GeneratorTest, AThreeWaveLevelReleasesEachWaveOnceAndPreparesNoFourth) {
  auto* battle = eng::CreateGameObject("GameManager")->AddComponent<GameManager>();
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(3, 2)}}));
  LoadLevel(generator);
  for (int wave = 1; wave <= 3; ++wave) {
    SCOPED_TRACE(wave);
    Release(generator);
    EXPECT_EQ(generator->currentWave, wave);
    EXPECT_EQ(generator->HasRemainingWaves(), wave < 3);
    EXPECT_EQ(generator->CurrentWaveUnits().size(), 2u);
    EXPECT_EQ(battle->ArmyGroup, generator->CurrentWaveUnits());
    Frames(20);
    EXPECT_EQ(generator->PreparedWaveCount(), wave < 3 ? 1 : 0);
  }
  EXPECT_EQ(generator->ReleasedUnitsAlive(), 6);
  EXPECT_EQ(ActiveUnits(generator), 6);
  EXPECT_EQ(messages, std::vector<std::string>(3, "敌人来了  "));
  // A release with nothing prepared or coming releases nothing and counts no wave.
  eng::log::Capture log;
  generator->StartNextWave();
  Frames(5);
  EXPECT_EQ(generator->currentWave, 3);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "nothing is released"));
}

TEST_F(GeneratorTest, AReleaseInTheMiddleOfAPreparationGetsEveryUnit) {
  // Asked for after each frame of a unit's three-frame pause.
  for (int offset = 0; offset < 3; ++offset) {
    SCOPED_TRACE(offset);
    eng::Engine::Reset();
    SetUp();
    LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(2, 10)}}));
    generator->StartLoadingNextLevel();
    ASSERT_TRUE(RunUntil([&] { return UnitChildren() == 2; }));  // two of ten placed
    Frames(offset);
    generator->StartNextWave();
    ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 1; }, 10));
    EXPECT_EQ(generator->CurrentWaveUnits().size(), 10u);
    EXPECT_EQ(ActiveUnits(generator), 10);
    // The next wave is prepared at the usual pace.
    EXPECT_FALSE(generator->ForceFinish);
    Frames(6);
    EXPECT_LT(UnitChildren(), 20);
  }
}

TEST_F(GeneratorTest, AReleaseBeforeTheFirstPreparationWaitsForIt) {
  // The level-map mode's first battle: Play comes about 1 s in, the first wave 2.5 s in.
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(2, 3)}}));
  generator->Initialise();
  Frames(60);
  generator->StartNextWave();
  Frames(60);
  EXPECT_EQ(generator->currentWave, 0);  // still waiting
  ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 1; }, 200));
  EXPECT_EQ(generator->CurrentWaveUnits().size(), 3u);
  ASSERT_TRUE(RunUntil([&] { return generator->PreparedWaveCount() == 1 && UnitChildren() == 6; }));
  Frames(300);
  EXPECT_EQ(UnitChildren(), 6);  // wave 0 was prepared once
}

TEST_F(GeneratorTest, AReleaseAfterALevelResetDroppedTheComingLoadDoesNotWaitForIt) {
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(2, 3)}}));
  generator->StartLoadingNextLevel();
  generator->DestroyAllUnits();  // a win, the cheat tools: the load's wave will never come
  eng::log::Capture log;
  generator->StartNextWave();
  Frames(40);
  EXPECT_EQ(generator->currentWave, 0);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "nothing is released"));
  EXPECT_EQ(generator->PreparedWaveCount(), 0);
}

TEST_F(GeneratorTest, OverlappingLevelLoadsPrepareOneWaveAndLeakNothing) {
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(2, 5)}}));
  generator->Initialise();
  Frames(80);
  UIEvents::ShowMainMenu();            // the main menu starts the level while the start-up's load waits
  Frames(40);                          // its preparation runs ...
  generator->StartLoadingNextLevel();  // ... when another load takes over
  Frames(400);
  EXPECT_EQ(generator->PreparedWaveCount(), 1);
  EXPECT_EQ(UnitChildren(), 5);
}

TEST_F(GeneratorTest, ATimedTableReleasesItsNextWaveOnItsTimerUntilALevelResetCancelsIt) {
  auto* battle = eng::CreateGameObject("GameManager")->AddComponent<GameManager>();
  const json timed = {{"TimedWaves", true}, {"WaveTimer", 1.0}, {"_waveDefinitions", Table(3, 2)}};
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", timed}}));
  LoadLevel(generator);
  Release(generator);
  Frames(55);
  EXPECT_EQ(generator->currentWave, 1);
  ASSERT_TRUE(RunUntil([&] { return generator->currentWave == 2; }, 20));  // 1 s after the release
  EXPECT_EQ(generator->ReleasedUnitsAlive(), 4);                           // the first wave still stands
  EXPECT_EQ(battle->ArmyGroup.size(), 2u);

  // A restart in the middle of the next timer: the new level's wave 0 waits for its Play.
  Frames(30);
  generator->StartLoadingNextLevel();
  Frames(200);
  EXPECT_EQ(generator->currentWave, 0);
  EXPECT_EQ(generator->PreparedWaveCount(), 1);

  // A timer that outlives its battle does nothing either.
  Release(generator);
  eng::Destroy(battle->gameObject());
  Frames(200);
  EXPECT_EQ(generator->currentWave, 1);
}

TEST_F(GeneratorTest, BossBannersFallOnTheCadenceOfTheWaveLevelMode) {
  struct Case {
    bool waveLevel;
    int rate;
    int releasedBefore;
    const char* banner;
  };
  const Case cases[] = {
      {true, 5, 4, "BOSS!"},       {true, 5, 9, "BOSS!"},      {true, 5, 3, "敌人来了  "},
      {false, 5, 4, "敌人来了  "}, {true, 0, 4, "敌人来了  "},  // no cadence, no boss
      {true, -1, 4, "敌人来了  "}, {true, 3, 4, "敌人来了  "},  // 4 % 3 is never 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.waveLevel << " rate " << c.rate << " before " << c.releasedBefore);
    eng::Engine::Reset();
    SetUp();
    RemoteConfigLoader::SkardenLevels.IsEnabled = c.waveLevel;
    RemoteConfigLoader::UpgradebaleCards.MysteryPrizeRate = c.rate;
    DataManager::SetCurrentLevel(3);
    LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(12, 1)}}));
    generator->currentWave = c.releasedBefore;
    generator->InstatiateNextWave();
    Release(generator);
    EXPECT_EQ(messages, std::vector<std::string>{c.banner});
  }
}

TEST_F(GeneratorTest, ClearingKillsTheReleasedWaveEnemiesAFrameApartAndBalloonsAtOnce) {
  LevelPatternGenerator* generator = MakeGenerator(
      Waves({{"A", json::array({json::array({{"Base", 0, 0}, {"Baloon", 1, 0}, {"Base", 2, 0}}), Row(1)})}}));
  LoadLevel(generator);
  Release(generator);
  const auto wave = generator->CurrentWaveUnits();
  ASSERT_EQ(wave.size(), 3u);
  generator->ClearWave();
  EXPECT_EQ(wave[0]->GetComponent<TestTarget>()->hits, std::vector<float>{999999.0f});
  EXPECT_TRUE(wave[0]->GetComponent<TestTarget>()->shownBar);
  EXPECT_TRUE(wave[2]->GetComponent<TestTarget>()->hits.empty());
  Frames(1);
  EXPECT_FLOAT_EQ(wave[1]->GetComponent<TestBalloon>()->deducted, 99999.0f);
  EXPECT_EQ(wave[2]->GetComponent<TestTarget>()->hits, std::vector<float>{999999.0f});
}

TEST_F(GeneratorTest, ClearWaveWorksOnTheWaveItStartedWith) {
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", json::array({Row(3), Row(2)})}}));
  LoadLevel(generator);
  Release(generator);
  const auto first = generator->CurrentWaveUnits();
  ASSERT_TRUE(RunUntil([&] { return generator->PreparedWaveCount() == 1 && UnitChildren() == 5; }));
  generator->ClearWave();
  Release(generator);  // the next wave comes while the clear waits between its hits
  const auto second = generator->CurrentWaveUnits();
  Frames(5);
  for (const auto& unit : first) EXPECT_EQ(unit->GetComponent<TestTarget>()->hits.size(), 1u);
  for (const auto& unit : second) EXPECT_TRUE(unit->GetComponent<TestTarget>()->hits.empty());
}

TEST_F(GeneratorTest, ClearAfterKillsOnlyUnitsBeyondTheDepth) {
  // Rows 0, 1 and 2 stand at depths 40, 37.5 and 35.
  LevelPatternGenerator* generator = MakeGenerator(
      Waves({{"A", json::array({json::array({{"Base", 0, 0}, {"Base", 0, 1}, {"Base", 0, 2}})})}}));
  LoadLevel(generator);
  Release(generator);
  const auto wave = generator->CurrentWaveUnits();
  generator->ClearAfter(37.5f);
  EXPECT_EQ(wave[0]->GetComponent<TestTarget>()->hits.size(), 1u);
  EXPECT_TRUE(wave[1]->GetComponent<TestTarget>()->hits.empty());  // exactly at the depth lives
  EXPECT_TRUE(wave[2]->GetComponent<TestTarget>()->hits.empty());
}

TEST_F(GeneratorTest, AWinDestroysEveryUnitButKeepsTheTemplates) {
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"A", Table(3, 2)}}));
  generator->Initialise();
  ASSERT_TRUE(RunUntil([&] { return generator->PreparedWaveCount() == 1 && UnitChildren() == 2; }));
  Release(generator);
  ASSERT_TRUE(RunUntil([&] { return generator->PreparedWaveCount() == 1 && UnitChildren() == 4; }));
  GameEvents::GameWon();
  Frames(1);
  EXPECT_EQ(UnitChildren(), 0);
  EXPECT_EQ(generator->ReleasedUnitsAlive(), 0);
  EXPECT_EQ(root->childCount(), 1);  // Base_Holder
  EXPECT_TRUE(root->GetChild(0)->GetChild(0)->Alive());
}

}  // namespace

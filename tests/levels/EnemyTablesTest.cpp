/*
 * Follows enemy content from its JSON to units in the scene. The readers build the tables, the
 * enemy table finds a kind by its name, the stats object gives the kind's scale, and the generator
 * makes one scaled template per kind. Bad content does not stop the load: it leaves a smaller or
 * empty table and a log entry that says where the fault lies. That is why many tests check both
 * the result and the log, and create the log capture before the call they examine.
 */
#include "LevelsFixture.h"
#include "core/RemoteConfigLoader.h"
#include "levels/WaveDataSO.h"

namespace {

TEST_F(LevelsTest, CellNamesFindTheFirstDefinitionOfTheirKindIgnoringCaseAndOuterSpace) {
  const levels::EnemiesContent content = levels::ReadEnemies(Json(kTestEnemies), "enemies.json");
  const EnemyDataSO& table = *content.EnemyData;
  struct Case {
    const char* name;
    const char* templateName;  // nullptr: no definition
  };
  // Lookup trims the outer space and ignores case, but needs the whole name: "Swords" does not
  // match "Sword".
  const Case cases[] = {
      {" SWORD", "T_Unit"},  // the first Sword wins
      {"sword\t", "T_Unit"}, {"Baloon", "T_Balloon"},
      {"Swords", nullptr},   {"Thief", nullptr},  // a kind the table lacks
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the single expected entry can only come from that case's
    // lookup.
    eng::log::Capture log;
    const EnemyDefinition* found = table.GetEnemyDefinition(c.name);
    if (!c.templateName) {
      EXPECT_EQ(found, nullptr);
      ASSERT_EQ(log.Entries().size(), 1u);
      EXPECT_EQ(log.Entries()[0].level, eng::log::Level::Error);
      // The message repeats the name as it was asked for, untrimmed and in its own case.
      EXPECT_EQ(log.Entries()[0].text, std::string("Couldnt find enemy definition matching ") + c.name);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->EnemyTemplate, c.templateName);
      EXPECT_TRUE(log.Entries().empty());
    }
  }
}

TEST_F(LevelsTest, TotalsCountEveryCellOfEveryWave) {
  // Wave 1 is left without cells. It still counts as a wave but adds no enemies, so the totals are
  // 3 waves and 3 + 0 + 5 = 8 enemies.
  WaveDataSO table;
  table._waveDefinitions.resize(3);
  table._waveDefinitions[0]._CellDefinitions.resize(3);
  table._waveDefinitions[2]._CellDefinitions.resize(5);
  EXPECT_EQ(table.TotalWaves(), 3);
  EXPECT_EQ(table.TotalEnemies(), 8);
}

TEST_F(LevelsTest, StatsComeFromTheBuiltInListUnlessTheWaveLevelModeReplacesIt) {
  struct Case {
    bool waveLevel;
    const char* configList;  // the content list
    float baseScale;         // 0: no stats for Base
    bool boss2;
  };
  // With the mode off, the content's 0.6 is ignored and Base keeps the built-in 0.55. With it on,
  // the content list replaces the built-in one whole rather than merging, so Boss2 disappears, and
  // even an empty list leaves no stats. Of two entries with one name the first counts: 0.6, not 9.
  const Case cases[] = {
      {false, R"([{"Name": "Base", "ScaleModifier": 0.6}])", 0.55f, true},
      {true, R"([{"Name": "Base", "ScaleModifier": 0.6}, {"Name": "Base", "ScaleModifier": 9}])", 0.6f,
       false},
      {true, R"([{"Name": "base", "ScaleModifier": 0.6}])", 0.0f, false},  // names are exact
      {true, "[]", 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configList);
    // Clears the previous case's stats object first, since a second one alive at the same time
    // would destroy itself.
    eng::Engine::Reset();
    RemoteConfigLoader::SkardenLevels.IsEnabled = c.waveLevel;
    const levels::EnemiesContent content = levels::ReadEnemies(
        Json(std::string(R"({"EnemyData": [], "SkardenEnemiesConfig": )") + c.configList + "}"),
        "enemies.json");
    auto* stats = eng::CreateGameObject("Stats")->AddComponent<EnemiesConfiguration>();
    // The list must be in place before the override step, which decides whether it replaces the
    // built-in stats.
    stats->SkardenEnemiesConfig = content.SkardenEnemiesConfig;
    stats->OverrideFromRemote();
    const EnemyConfig* base = stats->FetchValue(EnemyType::Base);
    if (c.baseScale == 0.0f) {
      EXPECT_EQ(base, nullptr);
    } else {
      ASSERT_NE(base, nullptr);
      EXPECT_FLOAT_EQ(base->ScaleModifier, c.baseScale);
    }
    EXPECT_EQ(stats->FetchValue(EnemyType::Boss2) != nullptr, c.boss2);
    // Bheem is in neither the built-in list nor any of the content lists, so it has no stats in
    // either mode.
    EXPECT_EQ(stats->FetchValue(EnemyType::Bheem), nullptr);
  }
}

TEST_F(LevelsTest, TheBuiltInStatsKeepTheirOrderAndValues) {
  // Checks the length, one entry in the middle and the last one, at index 12 of 13, so an entry
  // added, lost or moved past these places shows up.
  const std::vector<EnemyConfig> stats = EnemiesConfiguration::BuiltInConfigs();
  ASSERT_EQ(stats.size(), 13u);
  EXPECT_EQ(stats[7].Name, "Baloon");
  EXPECT_FLOAT_EQ(stats[7].Speed, 35.0f);
  EXPECT_EQ(stats[7].CoinOnDestroy, 50);
  EXPECT_FLOAT_EQ(stats[7].Damage, 500.0f);
  EXPECT_FLOAT_EQ(stats[7].Health, 1000.0f);
  EXPECT_FLOAT_EQ(stats[7].ScaleModifier, 200.0f);
  EXPECT_EQ(stats[12].Name, "Boss2");
  EXPECT_FLOAT_EQ(stats[12].Health, 10000.0f);
}

TEST_F(LevelsTest, ASecondStatsObjectDestroysItself) {
  auto* first = eng::CreateGameObject("A")->AddComponent<EnemiesConfiguration>();
  eng::GameObject* second = eng::CreateGameObject("B");
  // The later object gives way, and the whole game object goes, not just its component. This
  // happens while the component is added, without a frame being run.
  second->AddComponent<EnemiesConfiguration>();
  EXPECT_EQ(EnemiesConfiguration::Instance(), first);
  EXPECT_FALSE(second->Alive());
}

TEST_F(LevelsTest, TheTemplateOfAKindIsMadeOnceScaledByItsStatsAndRemadeWhenDestroyed) {
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"L", {Row(1)}}}));
  const EnemyDefinition* sword = enemies.EnemyData->FindEnemyDefinition("Sword");
  eng::GameObject* made = generator->Template(*enemies.EnemyData, *sword);
  ASSERT_NE(made, nullptr);
  // Templates are kept inactive so that they take no part in the battle.
  EXPECT_FALSE(made->activeSelf());
  EXPECT_EQ(made->transform().localScale, glm::vec3(0.75f));
  ASSERT_NE(made->parent(), nullptr);
  EXPECT_EQ(made->parent()->name, "Sword_Holder");
  // Each kind has its own holder under the generator's root, named after the kind.
  EXPECT_EQ(made->parent()->parent(), root);
  EXPECT_EQ(made->GetComponent<TestTarget>()->awakes, 0);  // a template never wakes
  // The second request must return the same object, and the root's single child shows that no
  // second holder was made.
  EXPECT_EQ(generator->Template(*enemies.EnemyData, *sword), made);
  EXPECT_EQ(root->childCount(), 1);

  // The generator must notice that its kept template has been destroyed, and build and scale a new
  // one instead of handing out a dead object.
  eng::Destroy(made);
  eng::GameObject* remade = generator->Template(*enemies.EnemyData, *sword);
  ASSERT_NE(remade, nullptr);
  EXPECT_NE(remade, made);
  EXPECT_EQ(remade->transform().localScale, glm::vec3(0.75f));
}

TEST_F(LevelsTest, AKindWithoutStatsKeepsItsAuthoredScaleAndWarnsOnce) {
  LevelPatternGenerator* generator = MakeGenerator(Waves({{"L", {Row(1)}}}));
  const EnemyDefinition* bheem = enemies.EnemyData->FindEnemyDefinition("Bheem");
  eng::log::Capture log;
  eng::GameObject* made = generator->Template(*enemies.EnemyData, *bheem);
  ASSERT_NE(made, nullptr);
  // The authored scale is uneven on purpose of the check: any uniform scale from stats would
  // overwrite the 3 on the y axis.
  EXPECT_EQ(made->transform().localScale, glm::vec3(1.0f, 3.0f, 1.0f));
  // Destroying the template forces a second build. The count of one warning then shows that the
  // generator remembers the warned kind apart from the template itself.
  eng::Destroy(made);
  generator->Template(*enemies.EnemyData, *bheem);
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "No stats for enemy kind Bheem"));
}

TEST_F(LevelsTest, AnUnregisteredTemplateGivesPlainUnitsAndAnError) {
  eng::log::Capture log;
  // The table names a template that nobody registered. The error is logged, yet the row of two
  // still gives two units, so the wave can be played.
  LevelPatternGenerator* generator = MakeGenerator(
      Waves({{"L", {Row(2)}}}), R"({"EnemyData": [{"EnemyType": "Base", "EnemyTemplate": "Nowhere"}]})");
  generator->ForceFinish = true;
  generator->InstatiateNextWave();
  EXPECT_TRUE(log.Contains(eng::log::Level::Error, "No unit template named \"Nowhere\""));
  EXPECT_EQ(UnitChildren(), 2);
}

// ---- the readers --------------------------------------------------------------------------------

TEST_F(LevelsTest, TheWaveReaderDropsWhatCannotPlayAndNamesFileAndEntry) {
  eng::log::Capture log;
  const levels::EnemiesContent content = levels::ReadEnemies(Json(R"({
    "EnemyData": [{"EnemyType": "Base", "EnemyTemplate": "T"}, {"EnemyType": "Dragon", "EnemyTemplate": "T"}]
  })"),
                                                             "enemies.json");
  EXPECT_EQ(content.EnemyData->EnemyDefinitions.size(), 1u);
  // The two tables are the same object here, not equal copies.
  EXPECT_EQ(content.RevampedEnemyData, content.EnemyData);  // missing: the same table
  EXPECT_TRUE(
      log.Contains(eng::log::Level::Error, "enemies.json: EnemyData[1]: unknown EnemyType \"Dragon\""));

  // In table A, wave 0 keeps one cell of three: "Swords" is unknown and 1.5 is not a whole number.
  // Wave 1 is empty and is dropped, and wave 2 keeps its one cell. That leaves 2 waves with 2
  // enemies. Table Empty loses its only cell, because the enemy table lacks Thief, and so is not
  // played at all.
  const levels::WavesContent read = levels::ReadWaves(Json(R"({
    "MaxWidth": 21, "StartPosition": [1, 2],
    "_tutorialWave": "Empty", "_DebugWave": null,
    "_WaveDefinitions": ["A", "Missing", "A", "Empty"],
    "_SkardenWaveDefinitions": ["Empty"],
    "Tables": {
      "A": {"TimedWaves": true, "WaveTimer": 3,
            "_waveDefinitions": [[["Base", 1, 0], ["Swords", 2, 0], ["Base", 1.5, 0]], [], [["Base", 0, 0]]]},
      "Empty": {"_waveDefinitions": [[["Thief", 0, 0]]]}
    }
  })"),
                                                      "waves.json", {content.EnemyData.get()});
  EXPECT_EQ(read.MaxWidth, 21);
  // A position with two numbers is rejected as a whole, not filled up with a zero.
  EXPECT_EQ(read.StartPosition, glm::vec3(0.0f));
  // Of the four names only the two A's remain, as Missing does not exist and Empty has no waves.
  ASSERT_EQ(read._WaveDefinitions.size(), 2u);
  EXPECT_EQ(read._WaveDefinitions[0], read._WaveDefinitions[1]);  // an alias shares the table
  const WaveDataSO& a = *read._WaveDefinitions[0];
  EXPECT_TRUE(a.TimedWaves);
  EXPECT_FLOAT_EQ(a.WaveTimer, 3.0f);
  ASSERT_EQ(a.TotalWaves(), 2);  // the empty wave is gone
  EXPECT_EQ(a.TotalEnemies(), 2);
  // Naming an unplayable table gives null, the same as naming none.
  EXPECT_EQ(read._tutorialWave, nullptr);
  EXPECT_TRUE(read._SkardenWaveDefinitions.empty());
  // The indices in the messages are the places in the JSON, not those left after dropping entries,
  // so a content author can find the entry.
  for (const char* text : {
           "waves.json: field \"StartPosition\" should be [x, y, z]",
           "waves.json: Tables.A._waveDefinitions[0][1]: no enemy kind \"Swords\" in ",
           "waves.json: Tables.A._waveDefinitions[0][2]: a cell should be [Name, X, Y]",
           "waves.json: Tables.Empty has no waves; the table is not played",
           "waves.json: _WaveDefinitions[1]: no table named \"Missing\"",
           "waves.json: _SkardenWaveDefinitions holds no playable table",
       })
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, text)) << text;
  // An empty wave is only a warning, while a bad cell or table is an error.
  EXPECT_TRUE(
      log.Contains(eng::log::Level::Warning, "waves.json: Tables.A._waveDefinitions[1] has no units"));
}

TEST_F(LevelsTest, MissingContentFilesLogAndLeaveNothingToPlay) {
  eng::log::Capture log;
  const levels::EnemiesContent content = levels::LoadEnemies("/nonexistent/enemies.json");
  // Even when its file is missing the enemy table is an empty object, not null, so it can be
  // passed on and read.
  const levels::WavesContent read = levels::LoadWaves("/nonexistent/waves.json", {content.EnemyData.get()});
  EXPECT_TRUE(content.EnemyData->EnemyDefinitions.empty());
  EXPECT_TRUE(read._WaveDefinitions.empty());
  EXPECT_TRUE(log.Contains(eng::log::Level::Error, "Content file /nonexistent/enemies.json is missing"));
  EXPECT_TRUE(log.Contains(eng::log::Level::Error, "Content file /nonexistent/waves.json is missing"));
  // The balance file is optional.
  log.Clear();
  // The log is cleared beforehand, so its being empty afterwards shows that this load alone stays
  // silent.
  const levels::BalanceContent tuned = levels::LoadBalance("/nonexistent/balance.json");
  EXPECT_TRUE(tuned.BalanceConfigs.empty());
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace

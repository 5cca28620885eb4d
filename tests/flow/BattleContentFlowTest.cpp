// The first battle with the game's own content: its first wave stands in formation on the
// battlefield, each unit of the kind its cell names, at its place on the grid; the wave progress
// counts it and a clear brings the next.
#include <filesystem>
#include <fstream>

#include "FlowFixture.h"
#include "content/Battlefield.h"
#include "levels/EnemiesConfiguration.h"
#include "levels/EnemyController.h"
#include "platform/navigation/Navigation.h"

namespace {

TEST_F(FlowTest, TheFirstWaveStandsInFormationOnTheBattlefield) {
  std::ifstream in(std::filesystem::path(CASTLE_TEST_DATA).parent_path().parent_path() /
                   "assets/levels/waves.json");
  const nlohmann::json waves = nlohmann::json::parse(in);
  const nlohmann::json cells =
      waves["Tables"][waves["_WaveDefinitions"][0].get<std::string>()]["_waveDefinitions"][0];

  ASSERT_NE(StartBattle(), nullptr);
  LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  for (int i = 0; i < 600 && generator->currentWave == 0; ++i) eng::Engine::Frame();
  // The units' first frame: they set off for the castle at its end.
  Frames(1);
  const auto& units = generator->CurrentWaveUnits();
  ASSERT_EQ(units.size(), cells.size());
  ASSERT_TRUE(eng::Navigation::HasMesh());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::string kind = cells[i][0];
    SCOPED_TRACE(kind + " " + cells[i].dump());
    eng::GameObject* unit = units[i].Get();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->activeInHierarchy());
    EXPECT_EQ(unit->name, "Enemy_" + kind);
    EXPECT_EQ(unit->tag, "Enemy");
    const glm::vec3 expected =
        content::battlefield::kStartPosition +
        glm::vec3(2.0f * (cells[i][1].get<float>() - 10.0f), 0.0f, -2.5f * cells[i][2].get<float>());
    EXPECT_EQ(unit->transform().position(), expected);
    glm::vec3 onMesh{0.0f};
    ASSERT_TRUE(eng::Navigation::SamplePosition(expected, &onMesh));
    EXPECT_NEAR(glm::distance(glm::vec2(onMesh.x, onMesh.z), glm::vec2(expected.x, expected.z)), 0.0f, 0.05f);
    for (const EnemyConfig& row : EnemiesConfiguration::BuiltInConfigs())
      if (row.Name == kind) {
        EXPECT_EQ(unit->transform().localScale, glm::vec3(row.ScaleModifier));
      }
  }
}

TEST_F(FlowTest, TheBattlesWaveProgressCountsEachReleaseAndReleasesTheNextOnAClear) {
  GameManager* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  EnemyController* progress = battle->gameObject()->GetComponent<EnemyController>();
  ASSERT_EQ(progress, EnemyController::Instance());
  LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  for (int i = 0; i < 600 && generator->currentWave == 0; ++i) eng::Engine::Frame();
  ASSERT_EQ(generator->currentWave, 1);
  EXPECT_EQ(progress->CurrentWave, static_cast<int>(generator->CurrentWaveUnits().size()));
  EXPECT_EQ(progress->TotalEnemy, generator->_currentWaveInfo()->TotalEnemies());
  // Every unit's death, as the units report it, brings the next wave.
  for (int i = 0; i < progress->CurrentWave; ++i) progress->AddOneDeath();
  EXPECT_EQ(progress->completedWaves, 1);
  for (int i = 0; i < 600 && generator->currentWave == 1; ++i) eng::Engine::Frame();
  EXPECT_EQ(generator->currentWave, 2);
  EXPECT_EQ(progress->WaveDeathCount, 0);
}

}  // namespace

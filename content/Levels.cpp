/*
 * Loads the enemy, wave and balance data from JSON and sets up the level components with it, on
 * one object that survives scene changes.
 */
#include "content/Levels.h"

#include "levels/EnemiesConfiguration.h"
#include "levels/LevelBalanceController.h"
#include "levels/LevelContent.h"
#include "levels/LevelPatternGenerator.h"
#include "levels/MysteryLootInterim.h"
#include "platform/scene/World.h"

namespace content {

void BuildLevels() {
  const levels::EnemiesContent enemies = levels::LoadEnemies("levels/enemies.json");
  // Has to follow LoadEnemies, because the waves are read against both enemy tables; get() only
  // lends the tables, and ownership stays with enemies.
  const levels::WavesContent waves =
      levels::LoadWaves("levels/waves.json", {enemies.EnemyData.get(), enemies.RevampedEnemyData.get()});

  eng::GameObject* root = eng::CreateGameObject("LevelPatternGenerator");
  eng::DontDestroyOnLoad(root);
  root->AddComponent<EnemiesConfiguration>()->SkardenEnemiesConfig = enemies.SkardenEnemiesConfig;
  levels::Apply(levels::LoadBalance("levels/balance.json"), *root->AddComponent<LevelBalanceController>());
  levels::Apply(enemies, waves, *root->AddComponent<LevelPatternGenerator>());
  root->AddComponent<MysteryLootInterim>();
}

}  // namespace content

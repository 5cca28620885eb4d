#pragma once
// Readers of the level content files (JSON under assets/levels/):
//
//   enemies.json  {"EnemyData": [{"EnemyType": "Base", "EnemyTemplate": "Enemy_Base"}, ...],
//                  "RevampedEnemyData": [...],            (optional: missing = EnemyData)
//                  "SkardenEnemiesConfig": [{"Name": "Base", "Damage": 25, "Health": 50,
//                      "Speed": 3, "CoinOnDestroy": 2, "ScaleModifier": 0.55}, ...]}
//   waves.json    {"StartPosition": [x, y, z], "SkardenStartPosition": [x, y, z],
//                  "XSpacing": 2, "YSpacing": 2.5, "MaxWidth": 20,
//                  "_tutorialWave": "Name", "_skardenTutorialWave": "Name", "_DebugWave": null,
//                  "_WaveDefinitions": ["Level01", ...], "_SkardenWaveDefinitions": [...],
//                  "Tables": {"Level01": {"TimedWaves": false, "WaveTimer": 5,
//                      "_waveDefinitions": [[["Sword", 9, 0], ["Base", 10, 1]], ...]}}}
//   balance.json  {"LevelBalanceConfig": [{"LevelCutOff": 10, "Division": 2}, ...],
//                  "LevelNerfConfig": [...]}          (optional: the built-in lists stand)
//
// A table name may be listed more than once; its uses share one table. Every fault logs an
// error (or a warning) naming the file and the entry and the default stands: an unknown kind
// or a cell naming no kind of the enemy tables is dropped, an empty wave is dropped, a table
// left with no wave is rejected and so is every use of it, an unknown table name is dropped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "levels/EnemyConfig.h"
#include "levels/EnemyDataSO.h"
#include "levels/LevelBalanceConfig.h"
#include "levels/LevelNerfConfig.h"
#include "levels/WaveDataSO.h"

class LevelBalanceController;
class LevelPatternGenerator;

namespace levels {

struct EnemiesContent {
  std::shared_ptr<const EnemyDataSO> EnemyData;
  std::shared_ptr<const EnemyDataSO> RevampedEnemyData;
  std::vector<EnemyConfig> SkardenEnemiesConfig;
};

struct WavesContent {
  using Table = std::shared_ptr<const WaveDataSO>;
  glm::vec3 StartPosition{0.0f};
  glm::vec3 SkardenStartPosition{0.0f};
  float XSpacing = 2.0f;
  float YSpacing = 2.5f;
  int MaxWidth = 20;
  Table _tutorialWave;
  Table _skardenTutorialWave;
  Table _DebugWave;
  std::vector<Table> _WaveDefinitions;
  std::vector<Table> _SkardenWaveDefinitions;
};

struct BalanceContent {
  std::vector<::LevelBalanceConfig> BalanceConfigs;  // empty: the built-in list stands
  std::vector<::LevelNerfConfig> NerfConfigs;
};

// `file` names the content in messages ("levels/enemies.json").
EnemiesContent ReadEnemies(const nlohmann::json& root, std::string_view file);
// Cells are checked against every table given (null entries are skipped).
WavesContent ReadWaves(const nlohmann::json& root, std::string_view file,
                       const std::vector<const EnemyDataSO*>& enemyTables);
BalanceContent ReadBalance(const nlohmann::json& root, std::string_view file);

// The same, from a file (relative to the assets folder unless absolute); a missing or broken
// file logs an error and gives the defaults. A missing balance file is silent.
EnemiesContent LoadEnemies(std::string_view path);
WavesContent LoadWaves(std::string_view path, const std::vector<const EnemyDataSO*>& enemyTables);
BalanceContent LoadBalance(std::string_view path);

// Puts what was read into the objects' fields.
void Apply(const EnemiesContent& enemies, const WavesContent& waves, LevelPatternGenerator& generator);
void Apply(const BalanceContent& balance, LevelBalanceController& controller);

}  // namespace levels

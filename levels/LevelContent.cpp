/*
 * Turns the JSON for enemies, waves and balance into content structs and copies those into the
 * live generator and controller. Each Load function parses a file and hands its root to the
 * matching Read function, which logs faults and drops or defaults the bad part instead of failing.
 * Enemies have to be read before waves, because wave cells are checked against the enemy tables
 * passed in. Wave tables are built once by name, then shared by pointer among the fields that
 * refer to them. The Apply functions come last and overwrite fields of their targets.
 */
#include "levels/LevelContent.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "levels/LevelBalanceController.h"
#include "levels/LevelPatternGenerator.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"

namespace levels {
namespace {

using eng::content::Reader;
using nlohmann::json;

// The result is never null, though it may hold no definitions: bad entries are skipped one at a
// time and the good ones keep their order.
std::shared_ptr<const EnemyDataSO> ReadEnemyTable(const Reader& reader, std::string_view key) {
  auto table = std::make_shared<EnemyDataSO>();
  table->name = std::string(key);
  for (const Reader& entry : reader.Objects(key)) {
    if (!entry.Valid()) continue;
    const std::string typeName = entry.String("EnemyType", "");
    const std::optional<EnemyType> type = ParseEnemyType(typeName);
    if (!type) {
      eng::log::Error(
          fmt::format("{}: unknown EnemyType \"{}\"; the entry is dropped", entry.Where(), typeName));
      continue;
    }
    table->EnemyDefinitions.push_back({*type, entry.String("EnemyTemplate", "")});
  }
  return table;
}

// Takes exactly three numbers, integers included: [1, 2.5, 0] is accepted, while [1, 2] logs an
// error and gives def. An absent field gives def without a message here.
glm::vec3 ReadPoint(const Reader& reader, std::string_view key, glm::vec3 def) {
  const json* field = reader.Find(key);
  if (!field) return def;
  if (field->is_array() && field->size() == 3 &&
      std::all_of(field->begin(), field->end(), [](const json& v) { return v.is_number(); }))
    return {(*field)[0].get<float>(), (*field)[1].get<float>(), (*field)[2].get<float>()};
  eng::log::Error(
      fmt::format("{}: field \"{}\" should be [x, y, z] but is {}", reader.Where(), key, field->dump()));
  return def;
}

// A name has to be in every table given, not just one, since the generator may switch from
// EnemyData to RevampedEnemyData at start-up and still play the same waves. On failure, missing
// gets the name of the first table that lacks it.
bool Resolves(const std::string& name, const std::vector<const EnemyDataSO*>& enemyTables,
              std::string& missing) {
  for (const EnemyDataSO* table : enemyTables) {
    if (table && !table->FindEnemyDefinition(name)) {
      missing = table->name;
      return false;
    }
  }
  return true;
}

std::optional<CellDefinition> ReadCell(const json& cell, const std::string& where,
                                       const std::vector<const EnemyDataSO*>& enemyTables) {
  // The range is tested on 64 bits before the value is narrowed to int, so 3000000000 is rejected
  // instead of wrapping. 9.0 is rejected too, because the parser holds it as a float.
  auto isInt = [](const json& v) {
    return v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
  };
  // The size test has to come before the indexing: reading past the end of a const json array is
  // undefined.
  if (!cell.is_array() || cell.size() != 3 || !cell[0].is_string() || !isInt(cell[1]) || !isInt(cell[2])) {
    eng::log::Error(
        fmt::format("{}: a cell should be [Name, X, Y] but is {}; the cell is dropped", where, cell.dump()));
    return std::nullopt;
  }
  CellDefinition out{cell[0].get<std::string>(), cell[1].get<int>(), cell[2].get<int>()};
  std::string missing;
  if (!Resolves(out.Name, enemyTables, missing)) {
    eng::log::Error(
        fmt::format("{}: no enemy kind \"{}\" in {}; the cell is dropped", where, out.Name, missing));
    return std::nullopt;
  }
  return out;
}

// Gives null when no wave survives, so a table that gets through has at least one wave, and each
// of its waves at least one unit.
std::shared_ptr<const WaveDataSO> ReadTable(const std::string& name, const Reader& reader,
                                            const std::vector<const EnemyDataSO*>& enemyTables) {
  auto table = std::make_shared<WaveDataSO>();
  table->name = name;
  table->TimedWaves = reader.Bool("TimedWaves", false);
  table->WaveTimer = reader.Float("WaveTimer", 5.0f);
  const std::string wavesWhere = reader.Where() + "._waveDefinitions";
  const json* waves = reader.Find("_waveDefinitions");
  if (waves && !waves->is_array()) {
    eng::log::Error(fmt::format("{} should be an array of waves but is {}", wavesWhere, waves->dump()));
    // From here a malformed field counts as an absent one and ends in the rejection below.
    waves = nullptr;
  }
  if (waves) {
    for (std::size_t w = 0; w < waves->size(); ++w) {
      const json& wave = (*waves)[w];
      // Uses the position in the file, not in the result: if wave 0 is dropped, wave 1 is stored
      // first but still reported as [1].
      const std::string waveWhere = fmt::format("{}[{}]", wavesWhere, w);
      if (!wave.is_array()) {
        eng::log::Error(fmt::format("{} should be an array of cells but is {}; the wave is dropped",
                                    waveWhere, wave.dump()));
        continue;
      }
      WaveDefinition definition;
      for (std::size_t c = 0; c < wave.size(); ++c)
        if (auto cell = ReadCell(wave[c], fmt::format("{}[{}]", waveWhere, c), enemyTables))
          definition._CellDefinitions.push_back(std::move(*cell));
      if (definition._CellDefinitions.empty()) {
        eng::log::Warning(fmt::format("{} has no units; the wave is dropped", waveWhere));
        continue;
      }
      table->_waveDefinitions.push_back(std::move(definition));
    }
  }
  if (table->_waveDefinitions.empty()) {
    eng::log::Error(fmt::format("{} has no waves; the table is not played", reader.Where()));
    return nullptr;
  }
  return table;
}

}  // namespace

EnemiesContent ReadEnemies(const json& root, std::string_view file) {
  EnemiesContent out;
  const Reader reader(root, std::string(file));
  if (!reader.Has("EnemyData"))
    eng::log::Error(fmt::format("{}: field \"EnemyData\" is missing; no enemy kind resolves", file));
  out.EnemyData = ReadEnemyTable(reader, "EnemyData");
  // Shares the pointer, so without a revamped list both fields are the same table and switching
  // between them changes nothing.
  out.RevampedEnemyData =
      reader.Has("RevampedEnemyData") ? ReadEnemyTable(reader, "RevampedEnemyData") : out.EnemyData;
  for (const Reader& entry : reader.Objects("SkardenEnemiesConfig")) {
    if (!entry.Valid()) continue;
    EnemyConfig config;
    config.Name = entry.String("Name", "");
    config.Damage = entry.Float("Damage", 0.0f);
    config.Health = entry.Float("Health", 0.0f);
    config.Speed = entry.Float("Speed", 0.0f);
    config.CoinOnDestroy = entry.Int("CoinOnDestroy", 0);
    config.ScaleModifier = entry.Float("ScaleModifier", 0.5f);
    if (!ParseEnemyType(config.Name))
      eng::log::Warning(fmt::format("{}: Name \"{}\" is no enemy kind; the entry never applies",
                                    entry.Where(), config.Name));
    // An entry with an unknown name is stored as well; the check above only warns.
    out.SkardenEnemiesConfig.push_back(std::move(config));
  }
  return out;
}

// The enemy tables are only read during the call; the result keeps no pointer to them.
WavesContent ReadWaves(const json& root, std::string_view file,
                       const std::vector<const EnemyDataSO*>& enemyTables) {
  WavesContent out;
  const Reader reader(root, std::string(file));
  // The initial values of out serve as the defaults here and below, so those fallback numbers are
  // set only in WavesContent.
  out.StartPosition = ReadPoint(reader, "StartPosition", out.StartPosition);
  out.SkardenStartPosition = ReadPoint(reader, "SkardenStartPosition", out.SkardenStartPosition);
  out.XSpacing = reader.Float("XSpacing", out.XSpacing);
  out.YSpacing = reader.Float("YSpacing", out.YSpacing);
  out.MaxWidth = reader.Int("MaxWidth", out.MaxWidth);

  // Has to be filled before the lookups below. A rejected table is stored as null, which lets
  // lookup tell it from a name that was never defined.
  std::map<std::string, WavesContent::Table, std::less<>> tables;
  const Reader tablesReader = reader.Object("Tables");
  if (const json* all = tablesReader.Valid() ? reader.Find("Tables") : nullptr)
    for (const auto& [name, value] : all->items()) {
      const Reader tableReader = tablesReader.Object(name);
      if (tableReader.Valid()) tables[name] = ReadTable(name, tableReader, enemyTables);
    }

  auto lookup = [&](const std::string& name, const std::string& where) -> WavesContent::Table {
    const auto it = tables.find(name);
    if (it == tables.end()) {
      eng::log::Error(fmt::format("{}: no table named \"{}\" in Tables", where, name));
      return nullptr;
    }
    return it->second;  // null when the table was rejected (already logged)
  };
  // For tables that may be left out: an absent or null field gives null silently, and the
  // generator then moves on to its next choice.
  auto single = [&](std::string_view key) -> WavesContent::Table {
    const json* field = reader.Find(key);
    if (!field || field->is_null()) return nullptr;
    if (!field->is_string()) {
      eng::log::Error(
          fmt::format("{}: field \"{}\" should be a table name or null but is {}", file, key, field->dump()));
      return nullptr;
    }
    return lookup(field->get<std::string>(), fmt::format("{}: {}", file, key));
  };
  // Keeps order and repeats: A, B, A gives three entries, the first and third sharing one table.
  // Unusable names are left out, because the generator dereferences list entries without a null
  // test; the tables after them move up a place and so fall to earlier levels.
  auto list = [&](std::string_view key) {
    std::vector<WavesContent::Table> found;
    const std::vector<std::string> names = reader.List<std::string>(key);
    for (std::size_t i = 0; i < names.size(); ++i)
      if (auto table = lookup(names[i], fmt::format("{}: {}[{}]", file, key, i)))
        found.push_back(std::move(table));
    if (found.empty()) eng::log::Error(fmt::format("{}: {} holds no playable table", file, key));
    return found;
  };
  out._tutorialWave = single("_tutorialWave");
  out._skardenTutorialWave = single("_skardenTutorialWave");
  out._DebugWave = single("_DebugWave");
  out._WaveDefinitions = list("_WaveDefinitions");
  out._SkardenWaveDefinitions = list("_SkardenWaveDefinitions");
  return out;
}

BalanceContent ReadBalance(const json& root, std::string_view file) {
  BalanceContent out;
  const Reader reader(root, std::string(file));
  for (const Reader& entry : reader.Objects("LevelBalanceConfig")) {
    if (!entry.Valid()) continue;
    ::LevelBalanceConfig config;
    // The struct's own values are the defaults: an entry with only a LevelCutOff of 5 gets a
    // Division of 2.
    config.LevelCutOff = entry.Int("LevelCutOff", config.LevelCutOff);
    config.Division = entry.Float("Division", config.Division);
    if (!(std::isfinite(config.Division) && config.Division > 0.0f)) {
      eng::log::Error(fmt::format("{}: Division {} is not above 0; the entry is dropped", entry.Where(),
                                  config.Division));
      continue;
    }
    out.BalanceConfigs.push_back(config);
  }
  for (const Reader& entry : reader.Objects("LevelNerfConfig")) {
    if (!entry.Valid()) continue;
    ::LevelNerfConfig nerf;
    // Values are not checked here. ModifyDifficulty turns a bad multiplier into 1, and the
    // generator ignores a replacement below level 1.
    nerf.Level = entry.Int("Level", nerf.Level);
    nerf.Replace = entry.Bool("Replace", nerf.Replace);
    nerf.ReplacementLevel = entry.Int("ReplacementLevel", nerf.ReplacementLevel);
    nerf.DifficultyMultiplier = entry.Float("DifficultyMultiplier", nerf.DifficultyMultiplier);
    out.NerfConfigs.push_back(nerf);
  }
  return out;
}

EnemiesContent LoadEnemies(std::string_view path) {
  const std::optional<json> root = eng::content::LoadJson(path);
  // A file that cannot be loaded is read as an empty object, so EnemyData is still a table, just
  // one without kinds.
  return ReadEnemies(root ? *root : json::object(), path);
}

WavesContent LoadWaves(std::string_view path, const std::vector<const EnemyDataSO*>& enemyTables) {
  const std::optional<json> root = eng::content::LoadJson(path);
  return ReadWaves(root ? *root : json::object(), path, enemyTables);
}

BalanceContent LoadBalance(std::string_view path) {
  const std::filesystem::path given{path};
  std::error_code ec;
  // Tested first so that a missing file returns empty lists without reaching LoadJson and its
  // error. With the error code, a failed check does not throw but counts as missing.
  if (!std::filesystem::exists(given.is_absolute() ? given : eng::content::AssetsDir() / given, ec))
    return {};
  const std::optional<json> root = eng::content::LoadJson(path);
  return root ? ReadBalance(*root, path) : BalanceContent{};
}

// Overwrites without conditions, so null tables and empty lists replace what the generator had. It
// belongs before the generator's Initialise, which in wave-level mode copies the Skarden list and
// start position over the regular ones; a later call would put the regular ones back.
void Apply(const EnemiesContent& enemies, const WavesContent& waves, LevelPatternGenerator& generator) {
  generator.EnemyData = enemies.EnemyData;
  generator.RevampedEnemyData = enemies.RevampedEnemyData;
  generator.StartPosition = waves.StartPosition;
  generator.SkardenStartPosition = waves.SkardenStartPosition;
  generator.XSpacing = waves.XSpacing;
  generator.YSpacing = waves.YSpacing;
  generator.MaxWidth = waves.MaxWidth;
  generator._tutorialWave = waves._tutorialWave;
  generator._skardenTutorialWave = waves._skardenTutorialWave;
  generator._DebugWave = waves._DebugWave;
  generator._WaveDefinitions = waves._WaveDefinitions;
  generator._SkardenWaveDefinitions = waves._SkardenWaveDefinitions;
}

// An empty list keeps what the controller has. The entries go in as the file orders them, and
// GetModifier takes the first cut-off above the level, so that order counts until
// ApplyRemoteBalance sorts. A call after the remote step would replace the remote lists.
void Apply(const BalanceContent& balance, LevelBalanceController& controller) {
  if (!balance.BalanceConfigs.empty()) controller._balanceConfigs = balance.BalanceConfigs;
  if (!balance.NerfConfigs.empty()) controller._nerfedLevels = balance.NerfConfigs;
}

}  // namespace levels

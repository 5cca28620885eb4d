#pragma once
// One level's wave table: waves in order, each a list of cells on the formation grid, each cell
// naming an enemy kind. Read-only once loaded.
#include <string>
#include <vector>

// One unit placement: the kind's name, its column and its row.
struct CellDefinition {
  std::string Name;
  int X = 0;
  int Y = 0;
};

struct WaveDefinition {
  std::vector<CellDefinition> _CellDefinitions;
};

struct WaveDataSO {
  std::string name;  // the table's name in the content file, for messages
  // The next wave also starts on a timer of WaveTimer seconds (real time), not only on clearing.
  bool TimedWaves = false;
  float WaveTimer = 5.0f;
  std::vector<WaveDefinition> _waveDefinitions;

  int TotalWaves() const { return static_cast<int>(_waveDefinitions.size()); }
  // Every cell of every wave counts.
  int TotalEnemies() const;
};

/*
 * Sums the cell counts of a table's waves; an empty table gives 0.
 */
#include "levels/WaveDataSO.h"

int WaveDataSO::TotalEnemies() const {
  int total = 0;
  for (const WaveDefinition& wave : _waveDefinitions) total += static_cast<int>(wave._CellDefinitions.size());
  return total;
}

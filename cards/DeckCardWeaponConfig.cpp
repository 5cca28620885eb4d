/*
 * Supplies a weapon card's display rows, each with the current and the next level's value, and its
 * sheet import.
 */
#include "cards/DeckCardWeaponConfig.h"

#include <cmath>

std::vector<DeckCardGenericConfig::StatInfo> DeckCardWeaponConfig::GetStats(float level) const {
  const float next = level + 1.0f;
  // Only damage is truncated; a reload time such as 1.5 seconds and the range keep their
  // fractions.
  return {
      {StatsType::Damage, std::trunc(DamageCurve.Evaluate(level)), std::trunc(DamageCurve.Evaluate(next)),
       "Default damage per hit"},
      {StatsType::Speed, SpeedCurve.Evaluate(level), SpeedCurve.Evaluate(next), "Reload time in seconds"},
      {StatsType::Range, RangeCurve.Evaluate(level), RangeCurve.Evaluate(next),
       "Default area of effect range"},
  };
}

// A failed import ends the chain, so the ones after it are skipped.
bool DeckCardWeaponConfig::EditorValueConfigUpdate(const std::vector<SheetCardStats>& stats) {
  return ImportCurve(stats, "damage", DamageCurve) && ImportCurve(stats, "speed", SpeedCurve) &&
         ImportCurve(stats, "range", RangeCurve) && ImportItemRows(stats);
}

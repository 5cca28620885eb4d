/*
 * Turns a soldier card's curves into display rows and fills those curves from imported sheet rows.
 * Each display row pairs the value at the given level with the value one level higher, so the gain
 * can be shown.
 */
#include "cards/DeckCardSoldierConfig.h"

#include <cmath>

std::vector<DeckCardGenericConfig::StatInfo> DeckCardSoldierConfig::GetStats(float level) const {
  const float next = level + 1.0f;
  // Counts and hit values are shown whole: truncated towards zero in float.
  auto whole = [](const eng::Curve& curve, float at) { return std::trunc(curve.Evaluate(at)); };
  return {
      {StatsType::Damage, whole(DamageCurve, level), whole(DamageCurve, next), "Damage per attack"},
      {StatsType::Speed, SpeedCurve.Evaluate(level), SpeedCurve.Evaluate(next), "attack per seconds"},
      {StatsType::HP, whole(HPCurve, level), whole(HPCurve, next), "Hit points"},
      {StatsType::Amount, whole(AmountCurve, level), whole(AmountCurve, next), "Quantity of soldiers"},
  };
}

// The chain stops at the first import that returns false; the curves after it and the item rows
// are then not attempted.
bool DeckCardSoldierConfig::EditorValueConfigUpdate(const std::vector<SheetCardStats>& stats) {
  return ImportCurve(stats, "damage", DamageCurve) && ImportCurve(stats, "hp", HPCurve) &&
         ImportCurve(stats, "speed", SpeedCurve) && ImportCurve(stats, "amount", AmountCurve) &&
         ImportItemRows(stats);
}

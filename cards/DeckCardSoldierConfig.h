#pragma once
// A soldier group card: its stats are curves over the card's real level.
#include <string>
#include <string_view>
#include <vector>

#include "cards/DeckCardGenericConfig.h"

class DeckCardSoldierConfig : public DeckCardGenericConfig {
 public:
  eng::Curve DamageCurve;  // damage of one soldier's attack
  eng::Curve HPCurve;      // hit points of one soldier
  eng::Curve SpeedCurve;   // the soldiers' attack timing value
  eng::Curve AmountCurve;  // soldiers in the group, truncated towards zero
  std::string Template;    // the soldier group's template name

  std::vector<StatInfo> GetStats(float level) const override;
  bool EditorValueConfigUpdate(const std::vector<SheetCardStats>& stats) override;
  std::string_view CardType() const override { return "DeckCardSoldierConfig"; }
};

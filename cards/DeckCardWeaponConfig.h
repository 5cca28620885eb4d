#pragma once
// A weapon card: built in place of the bow; its stats are curves over the card's real level.
#include <string>
#include <string_view>
#include <vector>

#include "cards/DeckCardGenericConfig.h"

class DeckCardWeaponConfig : public DeckCardGenericConfig {
 public:
  eng::Curve DamageCurve;  // damage per hit
  eng::Curve RangeCurve;   // area-of-effect range
  eng::Curve SpeedCurve;   // reload time in seconds
  std::string Template;    // the weapon's template name

  std::vector<StatInfo> GetStats(float level) const override;
  std::string TypeToText() const override { return "WEAPONS"; }
  bool EditorValueConfigUpdate(const std::vector<SheetCardStats>& stats) override;
  std::string_view CardType() const override { return "DeckCardWeaponConfig"; }
};

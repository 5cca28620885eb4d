#pragma once
// One defence card, a content asset: an obstacle, a trap or a booster the player picks during a
// battle. The defence manager decides which cards are offered and applies the one chosen; the
// card view (Card) and the booster screen show them.
#include <string>

#include "cards/BoosterType.h"

class CardScriptable {
 public:
  int Id = 0;  // used in the saved keys "DefenceSelected"+Id and in the remote RemovedIds
  std::string CardName;
  BoosterType BoostType = BoosterType::Obstacle;
  std::string Icon;        // sprite name
  std::string Background;  // sprite name, the background outside the wave-level mode
  bool IsUpgrade = false;  // an upgrade of another card; shows UpgradeLevel
  std::string PrefsString;
  int UpgradeLevel = 0;
  bool IsMultiplier = false;  // shows "+"
  // The template the card places in battle and shows in the card animation; "" = none.
  std::string Template;
  bool IsGood = false;  // a best card: at most one per offer is made the special card
  // Offered only once this card was chosen; nullptr = no prerequisite. Points into the same
  // content as this card and lives as long.
  CardScriptable* baseCard = nullptr;
  std::string Description;  // shown when the card is neither a multiplier nor an upgrade
  float BoostPower = 0.0f;
};

#pragma once
// One kind of chest: how long it takes to unlock and what it may give.
#include <string>
#include <vector>

#include "chests/ChestLoot.h"
#include "chests/Rarity.h"
#include "platform/data/Curve.h"

class ChestConfig {
 public:
  // A guaranteed share of the chest's cards at one rarity.
  struct ForcedRarity {
    ::Rarity Rarity = ::Rarity::Common;
    float percent = 0.0f;  // fraction of the card total: 0.25 is a quarter
  };

  std::string ID;  // unique key; chest slots are saved by it
  std::string Name;
  ::Rarity Rarity = ::Rarity::Common;  // carried as content only
  float duration = 0.0f;               // unlock time, minutes
  eng::Curve CardAmountCurve;          // total cards, over the player level
  eng::Curve MoneyAmountCurve;         // base coins, over the player level
  int DifferentItemCount = 0;          // budget of distinct items in one opening
  std::string IconClosed;              // sprite names
  std::string IconOpened;
  std::vector<ForcedRarity> ForcedRarities;
  std::vector<ChestLoot::Loot> ForcedLoot;  // not empty: exactly these entries instead of generated loot
};

#pragma once
// Coins as a chest item: the coin entry of generated loot.
#include "chests/ItemConfig.h"

class GoldItemConfig : public ItemConfig {
 public:
  // Coins become the previous coins plus `amount`, never below 0 (nor above the 32-bit range).
  void Collect(int amount) override;
};

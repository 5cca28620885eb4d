#pragma once
// What one opened chest gives: built when a chest is generated, never saved.
#include <memory>
#include <vector>

#include "chests/ItemConfig.h"

class ChestConfig;

class ChestLoot {
 public:
  struct Loot {
    int Amount = 0;  // units to grant
    std::shared_ptr<ItemConfig> Config;
  };

  std::shared_ptr<const ChestConfig> Config;  // the chest kind it came from
  std::vector<Loot> Loots;                    // in the order they are granted
};

#pragma once
// The chest settings: the chest kinds, the cycles chests are handed out in, the pool of items
// generated loot draws from and the coin item. The authored fields (leading underscore) come
// from content; Load builds the run-time fields from them. Held by the chest manager, which calls
// Load once when it is created, before it reads the saved chests.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chests/ChestConfig.h"
#include "chests/ItemConfig.h"
#include "platform/data/Curve.h"

class ChestsGlobalConfig {
 public:
  using Chest = std::shared_ptr<ChestConfig>;
  using Item = std::shared_ptr<ItemConfig>;

  int MaxChests = 4;  // chest slots

  std::vector<std::string> _chestCycleIDs;       // handed out in turn after the tutorial
  std::vector<std::string> ChestCycleIDs;        // validated copy
  std::vector<std::string> _chestTutorialCycle;  // handed out while the chest tutorial lasts
  std::vector<std::string> ChestTutorialCycle;   // validated copy

  std::vector<Chest> _configs;                        // every chest kind
  std::map<std::string, Chest, std::less<>> Configs;  // by ID; a later duplicate wins

  Chest _defaultChest;  // stands in for an invalid cycle entry
  Chest _freeChest;     // given by the free-chest button

  std::vector<Item> _LootableConfigs;  // the pool generated loot may draw from
  std::vector<Item> LootableConfigs;
  float _lootUpgradePercent = 0.0f;
  float LootUpgradePercent = 0.0f;  // chance, 0 to 1, that a card moves up one rarity
  Item GoldConfig;                  // the coin entry of generated loot

  const Chest& DefaultChest() const { return _defaultChest; }
  const Chest& FreeChest() const { return _freeChest; }

  // Builds the run-time fields; a second call starts them afresh. A cycle entry naming no chest
  // kind logs "Invalid chest ID : <entry>" and becomes the default chest's ID, so a cycle keeps
  // its length. A default chest that is not among the kinds logs an error and is added to
  // Configs under its ID, so every cycle entry names a kind; with no default chest at all the
  // first kind stands in (logged), and with no kind either an invalid entry is dropped. A
  // missing free chest is logged and the default chest stands in for it.
  void Load();

  // Replace the coin, respectively the card, curve of the first kind in _configs with this ID
  // (with duplicate IDs that is not the kind Configs gives). An unknown ID logs
  // "Chest not found : <ID>" and changes nothing.
  void SetChestGoldCurve(std::string_view ID, const eng::Curve& curve);
  void SetChestCardCurve(std::string_view ID, const eng::Curve& curve);

 private:
  ChestConfig* FindAuthored(std::string_view ID);
  std::vector<std::string> ValidatedCycle(const std::vector<std::string>& authored,
                                          const std::string* fallback) const;
};

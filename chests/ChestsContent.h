#pragma once
// Reader of the chest content file (JSON under assets/chests/):
//
//   chests.json  {"MaxChests": 4, "_lootUpgradePercent": 0.1,
//                 "GoldConfig": {"ID": "Gold", "Name": "Coins", "Icon": "Icon_Coin", ...item fields},
//                 "_configs": [{"ID": "Wooden", "Name": "Wooden Chest", "Rarity": "Common",
//                     "duration": 5, "CardAmountCurve": [keys], "MoneyAmountCurve": [keys],
//                     "DifferentItemCount": 2, "IconClosed": "...", "IconOpened": "...",
//                     "ForcedRarities": [{"Rarity": "Rare", "percent": 0.25}],
//                     "ForcedLoot": [{"Config": "Gold", "Amount": 100}]}, ...],
//                 "_defaultChest": "Wooden", "_freeChest": "Wooden",
//                 "_chestCycleIDs": ["Wooden", ...], "_chestTutorialCycle": [...],
//                 "_LootableConfigs": ["Melee_Swordsmen", ...]}
//
// Items (the pool, forced loot) are named by ID: the coin item's own, or one the lookup knows
// (the cards). Curves are key arrays as eng::Curve::FromJson reads them; the duration is in
// minutes. Every fault logs an error naming the file and the entry and a default stands: a chest
// kind without an ID is dropped, an unknown item in the pool or in forced loot is dropped, an
// unknown default or free chest is left empty (Load then substitutes), a missing coin item is
// a plain "Gold", a chance outside 0..1 is clamped, fewer than one slot reads as 4.
#include <functional>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "chests/ChestsGlobalConfig.h"
#include "chests/ItemConfig.h"

namespace chests {

inline constexpr const char* kChestsFile = "chests/chests.json";

// The item with this ID, or null when there is none.
using ItemLookup = std::function<std::shared_ptr<ItemConfig>(std::string_view ID)>;

// The authored fields of a ChestsGlobalConfig (Load is left to its holder). `file` names the
// content in messages. An empty lookup knows no items but the coin item.
ChestsGlobalConfig ReadChests(const nlohmann::json& root, std::string_view file, const ItemLookup& items);
// The same from a file (relative to the assets folder unless absolute); a missing or broken file
// logs an error and gives an empty config with the plain coin item.
ChestsGlobalConfig LoadChests(const ItemLookup& items, std::string_view path = kChestsFile);

}  // namespace chests

#pragma once
// Reader of the card content file (JSON under assets/cards/):
//
//   cards.json  {"_startLevelPerRarity": [0, 2, 4, 6],
//                "_levelsCost": [...], "_levelsCards": [...], "_levelsXPGiven": [...],
//                "_statsIcons": [{"Info": "Damage", "Sprite": "Stat_Damage"}, ...],
//                "_configs": [{"Type": "DeckCardMeleeConfig", "ID": "Melee_Swordsmen",
//                    "Name": "...", "Description": "...", "Icon": "...", "Rarity": "Common",
//                    "MinLevelRequired": 0, "Disabled": false, "IsDefault": true,
//                    "Template": "Soldiers_Swordsmen", "DamageCurve": [keys], "HPCurve": [keys],
//                    "SpeedCurve": [keys], "AmountCurve": [keys]}, ...]}
//
// "Type" is the card's class name: DeckCardMeleeConfig, DeckCardRangeConfig or
// DeckCardWeaponConfig (the weapon has DamageCurve, RangeCurve and SpeedCurve). Curves are key
// arrays as eng::Curve::FromJson reads them; the item fields are read by ReadItemConfig. A card
// of an unknown type or without an ID is dropped with an error naming the file and the entry;
// an unknown stat name drops that icon with an error.
#include <string_view>

#include <nlohmann/json.hpp>

#include "cards/DeckGlobalConfig.h"
#include "chests/ChestsContent.h"

namespace cards {

inline constexpr const char* kCardsFile = "cards/cards.json";

// The authored fields of a DeckGlobalConfig (Load is left to its holder). `file` names the
// content in messages.
DeckGlobalConfig ReadCards(const nlohmann::json& root, std::string_view file);
// The same from a file (relative to the assets folder unless absolute); a missing or broken file
// logs an error and gives an empty config.
DeckGlobalConfig LoadCards(std::string_view path = kCardsFile);

// A stat type by the name the content writes ("Damage", "HP", ...); false when unknown.
// The cards as the chest content's item pool sees them: by ID in `deck.ConfigsDic` (so after
// deck.Load; a duplicate ID gives the later card). The deck must outlive the lookup.
chests::ItemLookup ItemLookupFor(const DeckGlobalConfig& deck);

bool StatsTypeFromName(std::string_view name, DeckCardGenericConfig::StatsType& out);

}  // namespace cards

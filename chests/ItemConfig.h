#pragma once
// The base of everything a chest can give: coins (GoldItemConfig) and the cards. An item is an
// authored asset; chests and the loot they generate refer to it, the content that read it owns it.
#include <string>

#include "chests/Rarity.h"
#include "platform/data/Content.h"

class ItemConfig {
 public:
  ItemConfig() = default;
  virtual ~ItemConfig() = default;
  ItemConfig(const ItemConfig&) = default;
  ItemConfig& operator=(const ItemConfig&) = default;

  std::string ID;  // unique key; cards are looked up and saved by it
  std::string Name;
  std::string Description;
  std::string Icon;  // sprite name
  ::Rarity Rarity = ::Rarity::Common;
  int MinLevelRequired = 0;  // lowest player level at which a chest may drop the item
  bool Disabled = false;     // never dropped from a chest

  // Grants `amount` units of the item to the player.
  virtual void Collect(int amount) = 0;
};

// Reads the fields above from one content object:
//   {"ID": "Gold", "Name": "Coins", "Description": "", "Icon": "coin", "Rarity": "Common",
//    "MinLevelRequired": 0, "Disabled": false}
// A missing field keeps the item's value silently; a field of the wrong type or an unknown rarity
// name logs an error naming the reader's entry and keeps it too. A missing or empty ID logs an
// error and gives false (the caller drops the entry); otherwise true.
bool ReadItemConfig(const eng::content::Reader& reader, ItemConfig& item);

// The rarity named by the text field "Rarity"; `def` when it is missing, and (with an error
// naming the reader's entry) when it names no rarity or is not a text.
::Rarity ReadRarity(const eng::content::Reader& reader, ::Rarity def);

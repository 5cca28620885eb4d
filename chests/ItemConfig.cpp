/*
 * Fills an item from a content object, with each field's current value as its default, and turns
 * away an entry whose ID ends up empty.
 */
#include "chests/ItemConfig.h"

#include <fmt/format.h>

#include "platform/base/Log.h"

::Rarity ReadRarity(const eng::content::Reader& reader, ::Rarity def) {
  if (!reader.Has("Rarity")) return def;
  // The default goes in by name, so when the reader falls back to it the text parses to `def`
  // again.
  const std::string text = reader.String("Rarity", std::string(RarityToText(def)));
  if (const auto rarity = RarityFromText(text)) return *rarity;
  eng::log::Error(fmt::format("{}: unknown rarity \"{}\" (Common, Rare, Epic or Legendary); {} stands",
                              reader.Where(), text, RarityToText(def)));
  return def;
}

bool ReadItemConfig(const eng::content::Reader& reader, ItemConfig& item) {
  if (!reader.Valid()) return false;  // the reader has logged a non-object already
  item.ID = reader.String("ID", item.ID);
  item.Name = reader.String("Name", item.Name);
  item.Description = reader.String("Description", item.Description);
  item.Icon = reader.String("Icon", item.Icon);
  item.Rarity = ReadRarity(reader, item.Rarity);
  item.MinLevelRequired = reader.Int("MinLevelRequired", item.MinLevelRequired);
  item.Disabled = reader.Bool("Disabled", item.Disabled);
  // Checked last, so on false the item's other fields may already have been overwritten.
  if (item.ID.empty()) {
    eng::log::Error(fmt::format("{}: the item has no \"ID\"; it is left out", reader.Where()));
    return false;
  }
  return true;
}

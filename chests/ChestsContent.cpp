/*
 * Turns the chest content JSON into a ChestsGlobalConfig, logging bad entries and repairing them
 * or leaving them out rather than failing the load. LoadChests fetches the file and hands it to
 * ReadChests, whose reader takes gold, settings, chest kinds, references to kinds and the lootable
 * pool in turn. The order matters, because loot may name the gold item, and the default and free
 * chests are sought among the kinds already read.
 */
#include "chests/ChestsContent.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "chests/GoldItemConfig.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"

namespace chests {
namespace {

using eng::content::Reader;

// The fallback when there is no usable root, so GoldConfig is set on that path too.
std::shared_ptr<ItemConfig> PlainGold() {
  auto gold = std::make_shared<GoldItemConfig>();
  gold->ID = "Gold";
  gold->Name = "Coins";
  return gold;
}

// An absent key gives an empty curve. The second argument to FromJson names the curve's place in
// the content, the reader's location followed by the key.
eng::Curve ReadCurve(const Reader& reader, std::string_view key) {
  const nlohmann::json* keys = reader.Find(key);
  if (!keys) return {};
  return eng::Curve::FromJson(*keys, fmt::format("{}.{}", reader.Where(), key));
}

// Reads one document in a single pass. The item lookup is held by reference and must outlive the
// reader; ReadChests keeps to that by making and using the reader within one expression.
class ChestsReader {
 public:
  ChestsReader(const nlohmann::json& root, std::string_view file, const ItemLookup& items)
      : root_(root, std::string(file)), items_(items) {}

  ChestsGlobalConfig Read() {
    ChestsGlobalConfig config;
    if (!root_.Valid()) {
      config.GoldConfig = PlainGold();
      return config;
    }
    ReadGold(config);
    ReadSettings(config);
    for (const Reader& entry : root_.Objects("_configs")) {
      if (auto chest = ReadChest(entry)) config._configs.push_back(std::move(chest));
    }
    config._defaultChest = KindNamed(config, "_defaultChest");
    config._freeChest = KindNamed(config, "_freeChest");
    config._chestCycleIDs = root_.List<std::string>("_chestCycleIDs");
    config._chestTutorialCycle = root_.List<std::string>("_chestTutorialCycle");
    const auto pool = root_.List<std::string>("_LootableConfigs");
    for (std::size_t i = 0; i < pool.size(); ++i) {
      // The message carries the index in the authored list, which differs from the index in the
      // result once an entry has been left out.
      if (auto item = Item(pool[i], fmt::format("{}: _LootableConfigs[{}]", root_.Where(), i))) {
        config._LootableConfigs.push_back(std::move(item));
      }
    }
    return config;
  }

 private:
  void ReadGold(ChestsGlobalConfig& config) {
    auto gold = std::make_shared<GoldItemConfig>();
    gold->ID = "Gold";
    gold->Name = "Coins";
    const Reader entry = root_.Object("GoldConfig");
    if (!entry.Valid()) {
      eng::log::Error(
          fmt::format("{}: no \"GoldConfig\" object; a plain \"Gold\" coin item stands", root_.Where()));
    } else if (!ReadItemConfig(entry, *gold)) {
      // Puts the known ID back after a failed read, so loot that names Gold still resolves.
      gold->ID = "Gold";
    }
    // The same object is shared with the config, so loot that names gold points at GoldConfig
    // itself.
    gold_ = gold;
    config.GoldConfig = std::move(gold);
  }

  void ReadSettings(ChestsGlobalConfig& config) {
    const int slots = root_.Int("MaxChests", config.MaxChests);
    // A value of 0 or less is logged and the default slot count kept.
    if (slots < 1) {
      eng::log::Error(
          fmt::format("{}: MaxChests {} is below 1; {} stands", root_.Where(), slots, config.MaxChests));
    } else {
      config.MaxChests = slots;
    }
    const float chance = root_.Float("_lootUpgradePercent", 0.0f);
    config._lootUpgradePercent = std::clamp(chance, 0.0f, 1.0f);
    // The two differ only when the clamp had to act: 1.5 becomes 1 and is logged, while 0.3 passes
    // unchanged.
    if (config._lootUpgradePercent != chance) {
      eng::log::Error(fmt::format("{}: _lootUpgradePercent {} is a chance, 0 to 1; {} stands", root_.Where(),
                                  chance, config._lootUpgradePercent));
    }
  }

  ChestsGlobalConfig::Chest ReadChest(const Reader& entry) {
    if (!entry.Valid()) return nullptr;
    auto chest = std::make_shared<ChestConfig>();
    chest->ID = entry.String("ID", "");
    // The ID is the one field without a fallback, since chest slots are saved by it and the cycles
    // and references name kinds by it.
    if (chest->ID.empty()) {
      eng::log::Error(fmt::format("{}: the chest kind has no \"ID\"; it is left out", entry.Where()));
      return nullptr;
    }
    chest->Name = entry.String("Name", "");
    chest->Rarity = ReadRarity(entry, Rarity::Common);
    chest->duration = entry.Float("duration", 0.0f);
    if (chest->duration < 0.0f) {
      eng::log::Error(
          fmt::format("{}: duration {} minutes is negative; 0 stands", entry.Where(), chest->duration));
      chest->duration = 0.0f;
    }
    chest->CardAmountCurve = ReadCurve(entry, "CardAmountCurve");
    chest->MoneyAmountCurve = ReadCurve(entry, "MoneyAmountCurve");
    chest->DifferentItemCount = entry.Int("DifferentItemCount", 0);
    chest->IconClosed = entry.String("IconClosed", "");
    chest->IconOpened = entry.String("IconOpened", "");
    for (const Reader& forced : entry.Objects("ForcedRarities")) {
      if (!forced.Valid()) continue;
      chest->ForcedRarities.push_back({ReadRarity(forced, Rarity::Common), forced.Float("percent", 0.0f)});
    }
    for (const Reader& loot : entry.Objects("ForcedLoot")) {
      if (!loot.Valid()) continue;
      // Only resolved items are added, so an entry in ForcedLoot has a non-null item. If none
      // resolves, the list stays empty, which stands for generated loot.
      if (auto item = Item(loot.String("Config", ""), fmt::format("{}.Config", loot.Where()))) {
        chest->ForcedLoot.push_back({loot.Int("Amount", 0), std::move(item)});
      }
    }
    return chest;
  }

  // The last kind with that ID, as Configs will hold it.
  ChestsGlobalConfig::Chest KindNamed(const ChestsGlobalConfig& config, std::string_view key) {
    const std::string id = root_.String(key, "");
    // Entries are dereferenced unchecked because Read adds only non-null kinds. When no ID
    // matches, the reference is logged and left null, so its users must allow for that.
    for (auto it = config._configs.rbegin(); it != config._configs.rend(); ++it) {
      if ((*it)->ID == id) return *it;
    }
    eng::log::Error(fmt::format("{}: {}: no chest kind \"{}\"", root_.Where(), key, id));
    return nullptr;
  }

  std::shared_ptr<ItemConfig> Item(const std::string& id, const std::string& where) {
    // Gold is matched before the outside lookup, so an item with the same ID there cannot take its
    // place. The lookup may be an empty function; then only gold resolves.
    if (gold_ && id == gold_->ID) return gold_;
    if (items_ && !id.empty()) {
      if (auto item = items_(id)) return item;
    }
    eng::log::Error(fmt::format("{}: no item \"{}\"; it is left out", where, id));
    return nullptr;
  }

  Reader root_;
  const ItemLookup& items_;
  std::shared_ptr<ItemConfig> gold_;
};

}  // namespace

ChestsGlobalConfig ReadChests(const nlohmann::json& root, std::string_view file, const ItemLookup& items) {
  return ChestsReader(root, file, items).Read();
}

ChestsGlobalConfig LoadChests(const ItemLookup& items, std::string_view path) {
  const auto root = eng::content::LoadJson(path);
  // With no JSON the caller still gets a config, holding default settings, the coin item and no
  // chest kinds, rather than an error value.
  if (!root) {
    ChestsGlobalConfig config;
    config.GoldConfig = PlainGold();
    return config;
  }
  return ReadChests(*root, path, items);
}

}  // namespace chests

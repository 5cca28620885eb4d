// The rules of the chest content: what the chest reader reports, and what it lets through that
// the loot generation relies on.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ContentCheck.h"
#include "chests/ChestsContent.h"
#include "chests/ItemConfig.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kChests = "chests/chests.json";
constexpr const char* kCards = "cards/cards.json";

// An item as the chests see it; granting is not checked here.
class ListedItem : public ItemConfig {
 public:
  void Collect(int) override {}
};

// The cards' item fields, by ID (the card rules are checked with the card content).
std::map<std::string, std::shared_ptr<ItemConfig>, std::less<>> ReadCardItems(const fs::path& assets) {
  std::map<std::string, std::shared_ptr<ItemConfig>, std::less<>> items;
  const eng::log::Capture quiet;
  const auto root = eng::content::LoadJson((assets / kCards).string());
  if (!root) return items;
  const eng::content::Reader reader(*root, kCards);
  for (const eng::content::Reader& entry : reader.Objects("_configs")) {
    auto item = std::make_shared<ListedItem>();
    if (ReadItemConfig(entry, *item)) items[item->ID] = item;
  }
  return items;
}

}  // namespace

std::vector<std::string> CheckChests(const fs::path& assets) {
  std::vector<std::string> problems;
  const auto add = [&](std::string text) { problems.push_back(std::move(text)); };
  // Until the card content is in the assets, the pool's card names are still to come.
  const bool cardsKnown = fs::exists(assets / kCards);
  const auto cards = ReadCardItems(assets);
  const chests::ItemLookup lookup = [&](std::string_view id) -> std::shared_ptr<ItemConfig> {
    const auto it = cards.find(id);
    return it == cards.end() ? nullptr : it->second;
  };

  ChestsGlobalConfig config;
  {
    const eng::log::Capture log;
    config = chests::LoadChests(lookup, (assets / kChests).string());
    for (const eng::log::Entry& line : log.Entries()) {
      if (line.level == eng::log::Level::Info) continue;
      if (!cardsKnown && line.text.find(": no item \"") != std::string::npos) continue;
      // The loader names the absolute path; the report names the file as the assets hold it.
      std::string text = line.text;
      if (const auto at = text.find((assets / kChests).string()); at != std::string::npos)
        text.replace(at, (assets / kChests).string().size(), kChests);
      add(std::move(text));
    }
  }
  std::optional<json> file;
  {
    const eng::log::Capture quiet;
    file = eng::content::LoadJson((assets / kChests).string());
  }
  if (!file || !file->is_object()) return problems;  // reported above

  // Chest IDs: each once, and every cycle entry one of them.
  std::map<std::string, int> kinds;
  const json& configs = file->value("_configs", json::array());
  for (std::size_t i = 0; configs.is_array() && i < configs.size(); ++i) {
    const json& kind = configs[i];
    if (!kind.is_object() || !kind.contains("ID") || !kind["ID"].is_string()) continue;
    const std::string id = kind["ID"].get<std::string>();
    if (const auto [it, added] = kinds.emplace(id, static_cast<int>(i)); !added)
      add(fmt::format(
          "{}: _configs[{}]: chest ID \"{}\" is given twice (first at _configs[{}]); lookups use the "
          "later kind",
          kChests, i, id, it->second));
    // Generated loot needs a budget of one distinct card at least.
    const json& loot = kind.value("ForcedLoot", json::array());
    if (const json& n = kind.value("DifferentItemCount", json(0));
        (!loot.is_array() || loot.empty()) && n.is_number_integer() && n.get<int>() < 1)
      add(fmt::format("{}: _configs[{}]: DifferentItemCount {} allows no distinct card; at least 1", kChests,
                      i, n.get<int>()));
    const json& forced = kind.value("ForcedRarities", json::array());
    float share = 0.0f;
    bool fractions = true;
    for (std::size_t f = 0; forced.is_array() && f < forced.size(); ++f) {
      const float percent = forced[f].is_object() ? forced[f].value("percent", 0.0f) : 0.0f;
      share += percent;
      if (percent < 0.0f || percent > 1.0f) {
        fractions = false;
        add(fmt::format("{}: _configs[{}].ForcedRarities[{}]: percent {} is a fraction, 0 to 1", kChests, i,
                        f, percent));
      }
    }
    if (fractions && share > 1.0f)
      add(fmt::format("{}: _configs[{}].ForcedRarities: the shares add up to {}, above the whole", kChests, i,
                      share));
  }
  for (const char* cycle : {"_chestCycleIDs", "_chestTutorialCycle"}) {
    const json& ids = file->value(cycle, json::array());
    for (std::size_t i = 0; ids.is_array() && i < ids.size(); ++i) {
      if (ids[i].is_string() && !kinds.contains(ids[i].get<std::string>()))
        add(fmt::format("{}: {}[{}]: no chest kind \"{}\"", kChests, cycle, i, ids[i].get<std::string>()));
    }
  }

  // Item IDs: the pool lists each item once, and the coin item's ID is no card's.
  if (config.GoldConfig && cards.contains(config.GoldConfig->ID))
    add(fmt::format("{}: GoldConfig: ID \"{}\" is also a card's", kChests, config.GoldConfig->ID));
  const json& pool = file->value("_LootableConfigs", json::array());
  std::set<std::string> listed;
  for (std::size_t i = 0; pool.is_array() && i < pool.size(); ++i) {
    if (pool[i].is_string() && !listed.insert(pool[i].get<std::string>()).second)
      add(fmt::format("{}: _LootableConfigs[{}]: \"{}\" is listed twice", kChests, i,
                      pool[i].get<std::string>()));
  }
  // Generation falls back on a Common card whatever the player's level.
  const bool common =
      std::any_of(config._LootableConfigs.begin(), config._LootableConfigs.end(), [&](const auto& item) {
        return item != config.GoldConfig && item->Rarity == Rarity::Common && !item->Disabled &&
               item->MinLevelRequired <= 0;
      });
  if (cardsKnown && !common)
    add(
        fmt::format("{}: _LootableConfigs: no Common item that can drop at every level (enabled, "
                    "MinLevelRequired 0)",
                    kChests));
  return problems;
}

}  // namespace contentcheck

/*
 * Turns the card content JSON into a DeckGlobalConfig. LoadCards reads the file and gives its root
 * to ReadCards, which copies the number lists, then the stat icons, and then builds the cards
 * through MakeCard and ReadItemConfig. A bad icon or card is skipped and reading goes on with the
 * next. ConfigsDic, which ItemLookupFor searches, is not filled by this reader.
 */
#include "cards/CardContent.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "cards/DeckCardMeleeConfig.h"
#include "cards/DeckCardRangeConfig.h"
#include "cards/DeckCardWeaponConfig.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"

namespace cards {
namespace {

using eng::content::Reader;
using nlohmann::json;
using StatsType = DeckCardGenericConfig::StatsType;

// Names match exactly, case included. The size must equal the number of entries: a larger one
// would leave a null name for StatsTypeFromName to compare.
constexpr std::array<std::pair<const char*, StatsType>, 5> kStats{{
    {"Damage", StatsType::Damage},
    {"HP", StatsType::HP},
    {"Speed", StatsType::Speed},
    {"Amount", StatsType::Amount},
    {"Range", StatsType::Range},
}};

// A missing key gives an empty curve without a message from here. The joined name, the entry's
// place followed by ".DamageCurve" for example, tells FromJson's messages which curve is meant.
eng::Curve ReadCurve(const Reader& entry, const char* key) {
  const json* curve = entry.Find(key);
  if (!curve) return {};
  return eng::Curve::FromJson(*curve, fmt::format("{}.{}", entry.Where(), key));
}

// Creates the concrete class first, since the type decides which curves are read: both soldier
// kinds share four, while the weapon has a range but no HP or amount. An unknown type gives
// nullptr, and ReadCards logs it.
std::shared_ptr<DeckCardGenericConfig> MakeCard(const Reader& entry, const std::string& type) {
  if (type == "DeckCardMeleeConfig" || type == "DeckCardRangeConfig") {
    std::shared_ptr<DeckCardSoldierConfig> card;
    if (type == "DeckCardMeleeConfig") {
      card = std::make_shared<DeckCardMeleeConfig>();
    } else {
      card = std::make_shared<DeckCardRangeConfig>();
    }
    card->DamageCurve = ReadCurve(entry, "DamageCurve");
    card->HPCurve = ReadCurve(entry, "HPCurve");
    card->SpeedCurve = ReadCurve(entry, "SpeedCurve");
    card->AmountCurve = ReadCurve(entry, "AmountCurve");
    card->Template = entry.String("Template", "");
    return card;
  }
  if (type == "DeckCardWeaponConfig") {
    auto card = std::make_shared<DeckCardWeaponConfig>();
    card->DamageCurve = ReadCurve(entry, "DamageCurve");
    card->RangeCurve = ReadCurve(entry, "RangeCurve");
    card->SpeedCurve = ReadCurve(entry, "SpeedCurve");
    card->Template = entry.String("Template", "");
    return card;
  }
  return nullptr;
}

}  // namespace

// `out` is written just on a match, so after false it still holds the caller's value.
bool StatsTypeFromName(std::string_view name, StatsType& out) {
  for (const auto& [text, value] : kStats) {
    if (name == text) {
      out = value;
      return true;
    }
  }
  return false;
}

DeckGlobalConfig ReadCards(const json& root, std::string_view file) {
  DeckGlobalConfig config;
  const Reader reader(root, std::string(file));
  config._startLevelPerRarity = reader.List<int>("_startLevelPerRarity");
  config._levelsCost = reader.List<int>("_levelsCost");
  config._levelsCards = reader.List<int>("_levelsCards");
  config._levelsXPGiven = reader.List<int>("_levelsXPGiven");

  for (const Reader& icon : reader.Objects("_statsIcons")) {
    if (!icon.Valid()) continue;
    const std::string info = icon.String("Info", "");
    DeckGlobalConfig::StatIcon entry;
    if (!StatsTypeFromName(info, entry.Info)) {
      eng::log::Error(fmt::format("{}: \"{}\" is no stat type; the icon is dropped", icon.Where(), info));
      continue;
    }
    entry.Sprite = icon.String("Sprite", "");
    config._statsIcons.push_back(std::move(entry));
  }

  for (const Reader& entry : reader.Objects("_configs")) {
    if (!entry.Valid()) continue;
    const std::string type = entry.String("Type", "");
    // The object has to exist before ReadItemConfig can fill its item fields. It joins _configs
    // last, so a card refused on the way never appears there.
    std::shared_ptr<DeckCardGenericConfig> card = MakeCard(entry, type);
    if (!card) {
      eng::log::Error(fmt::format("{}: \"{}\" is no card type; the card is dropped", entry.Where(), type));
      continue;
    }
    if (!ReadItemConfig(entry, *card)) continue;  // no ID: logged, dropped
    // Read here because IsDefault belongs to DeckCardGenericConfig, not to the ItemConfig part
    // that ReadItemConfig fills.
    card->IsDefault = entry.Bool("IsDefault", false);
    config._configs.push_back(std::move(card));
  }
  return config;
}

// The deck is captured by reference, so each call searches ConfigsDic as it is at that moment. The
// returned pointer shares ownership of the item.
chests::ItemLookup ItemLookupFor(const DeckGlobalConfig& deck) {
  return [&deck](std::string_view id) -> std::shared_ptr<ItemConfig> {
    const auto it = deck.ConfigsDic.find(id);
    if (it == deck.ConfigsDic.end()) return nullptr;
    return it->second;
  };
}

DeckGlobalConfig LoadCards(std::string_view path) {
  const std::optional<json> root = eng::content::LoadJson(path);
  // Callers get a config either way and need no null check; `path` also serves as the file name in
  // messages.
  return root ? ReadCards(*root, path) : DeckGlobalConfig{};
}

}  // namespace cards

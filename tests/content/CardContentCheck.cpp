/*
 * Loads a card file the way the game does and returns each broken content rule as a line of text.
 * Faults noticed by the reader are taken from the log; the rules after that are checked on the
 * loaded config, first card by card, then per card type, then on the level table, the start levels
 * and the stat icons. Checking goes on after a fault, so one run can list many problems.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ContentCheck.h"
#include "cards/CardContent.h"
#include "cards/DeckCardSoldierConfig.h"
#include "cards/DeckCardWeaponConfig.h"
#include "cards/DeckGlobalConfig.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/scene/Template.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;

// The soldier groups and card weapons arrive with later issues; until then their templates are
// named here, and each leaves this list when it is registered.
const std::set<std::string, std::less<>> kTemplatesStillToCome{
    "Soldiers_Swordsmen", "Soldiers_Spearmen", "Soldiers_Knights",     "Soldiers_Champions",
    "Soldiers_Slingers",  "Soldiers_Archers",  "Soldiers_Crossbowmen", "Soldiers_Rangers",
    "Weapon_Catapult",    "Weapon_Ballista",   "Weapon_FireCannon",    "Weapon_Lightning",
};

// Indexed by the value of StatsType, so the order here has to match the enum, and the array has to
// reach as far as Range.
const char* const kStatNames[] = {"Damage", "HP", "Speed", "Amount", "Range"};
// These are the keys looked up in ConfigsTypeDic, so they must be spelled as the config's type
// names are.
const char* const kCardTypes[] = {"DeckCardMeleeConfig", "DeckCardRangeConfig", "DeckCardWeaponConfig"};

}  // namespace

std::vector<std::string> CheckCards(const fs::path& assets) {
  const std::string file = cards::kCardsFile;
  std::vector<std::string> problems;
  const auto add = [&](std::string text) { problems.push_back(fmt::format("{}: {}", file, text)); };

  DeckGlobalConfig config;
  {
    // The capture covers both LoadCards and Load, and ends with this block. The config is declared
    // outside because all later rules read it.
    const eng::log::Capture log;
    eng::content::SetAssetsDir(assets);
    config = cards::LoadCards(file);
    // An empty path drops the override before anything else loads content; callers such as the
    // tests read the game's own assets afterwards.
    eng::content::SetAssetsDir({});
    config.Load();
    // The reader names the file and the entry of every fault it finds.
    for (const eng::log::Entry& line : log.Entries())
      if (line.level != eng::log::Level::Info) problems.push_back(line.text);
  }

  // Maps an ID to the first index that used it. emplace keeps the existing entry, so a third card
  // with the same ID is also reported against the first.
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < config._configs.size(); ++i) {
    const auto& card = config._configs[i];
    const std::string where = fmt::format("_configs[{}] ({})", i, card->ID);
    if (const auto [it, fresh] = seen.emplace(card->ID, static_cast<int>(i)); !fresh)
      add(fmt::format("{}: the ID is also _configs[{}]'s", where, it->second));
    if (card->Name.empty() || card->Icon.empty())
      add(fmt::format("{}: a card needs a Name and an Icon", where));
    if (card->MinLevelRequired < 0) add(fmt::format("{}: MinLevelRequired is below 0", where));

    // Every level the card can have: from its rarity's start to the top of the table.
    const int first = config.StartLevel(card->Rarity);
    // Levels holds level-ups, not levels: with 4 rows a card can reach level 4, so a card starting
    // at 0 is evaluated at 0, 1, 2, 3 and 4.
    const int last = static_cast<int>(config.Levels.size());
    // Checks one curve over the card's levels and stops at the first bad one, so a curve gives at
    // most one line. An empty curve is reported before it could be evaluated.
    const auto curve = [&](const char* name, const eng::Curve& c, float atLeast, bool whole) {
      if (c.Empty()) {
        add(fmt::format("{}: {} has no keys", where, name));
        return;
      }
      for (int level = first; level <= last; ++level) {
        float value = c.Evaluate(static_cast<float>(level));
        // Whole-number stats are judged after dropping the fraction: 1.9 counts as 1 and passes a
        // minimum of 1, while 0.9 counts as 0 and fails.
        if (whole) value = std::trunc(value);
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // reported as well.
        if (!(value >= atLeast)) {
          add(fmt::format("{}: {} gives {} at level {}; it must be at least {}", where, name, value, level,
                          atLeast));
          return;
        }
      }
    };
    std::string templateName;
    if (const auto* soldier = dynamic_cast<const DeckCardSoldierConfig*>(card.get())) {
      curve("DamageCurve", soldier->DamageCurve, 1.0f, true);
      curve("HPCurve", soldier->HPCurve, 1.0f, true);
      curve("SpeedCurve", soldier->SpeedCurve, 0.01f, false);
      curve("AmountCurve", soldier->AmountCurve, 1.0f, true);
      templateName = soldier->Template;
    } else if (const auto* weapon = dynamic_cast<const DeckCardWeaponConfig*>(card.get())) {
      curve("DamageCurve", weapon->DamageCurve, 1.0f, true);
      curve("SpeedCurve", weapon->SpeedCurve, 0.01f, false);  // a reload time
      curve("RangeCurve", weapon->RangeCurve, 0.01f, false);
      templateName = weapon->Template;
    }
    // A name on the waiting list passes without being registered; any other name has to be known
    // to Templates by now.
    if (!eng::Templates::Find(templateName) && !kTemplatesStillToCome.count(templateName))
      add(fmt::format("{}: no template named \"{}\" is registered or still to come", where, templateName));
  }

  for (const char* type : kCardTypes) {
    // The loop runs over the fixed type names, not over the dictionary, so a type with no cards at
    // all is still reported, with 0 starters and every rarity missing.
    const auto it = config.ConfigsTypeDic.find(type);
    const std::vector<DeckGlobalConfig::Card> none;
    const auto& cards = it == config.ConfigsTypeDic.end() ? none : it->second;
    const auto starters =
        std::count_if(cards.begin(), cards.end(), [](const auto& c) { return c->IsDefault; });
    if (starters != 1)
      add(fmt::format("{} has {} starter cards (IsDefault); the deck needs exactly one", type, starters));
    for (int r = 0; r < kRarityCount; ++r) {
      const auto rarity = static_cast<Rarity>(r);
      if (std::none_of(cards.begin(), cards.end(), [&](const auto& c) { return c->Rarity == rarity; }))
        add(fmt::format("{} has no {} card", type, RarityToText(rarity)));
    }
  }

  const std::size_t rows = config.Levels.size();
  if (rows == 0) add("the level table is empty");
  // The table can have fewer rows than a source list: lists of 4, 4 and 5 entries give 4 rows, and
  // only this comparison of sizes shows the surplus entry.
  if (config._levelsCost.size() != rows || config._levelsCards.size() != rows ||
      config._levelsXPGiven.size() != rows)
    add(fmt::format(
        "_levelsCost, _levelsCards and _levelsXPGiven hold {}, {} and {} levels; the table keeps {}",
        config._levelsCost.size(), config._levelsCards.size(), config._levelsXPGiven.size(), rows));
  for (std::size_t i = 0; i < rows; ++i) {
    const auto& row = config.Levels[i];
    if (row.Cost <= 0 || row.CardsNeeded <= 0 || row.XPGiven < 0)
      add(fmt::format("level {}: a level-up costs coins and cards above 0 and gives experience of 0 or more",
                      i));
  }
  if (config.StartLevelPerRarity.size() != static_cast<std::size_t>(kRarityCount))
    add(fmt::format("_startLevelPerRarity holds {} entries, one per rarity ({}) is needed",
                    config.StartLevelPerRarity.size(), kRarityCount));
  for (std::size_t i = 0; i < config.StartLevelPerRarity.size(); ++i) {
    // A start level has to leave at least one level-up: with 4 rows, 3 is the highest allowed,
    // although a card can reach level 4.
    const int start = config.StartLevelPerRarity[i];
    if (start < 0 || static_cast<std::size_t>(start) >= rows)
      add(fmt::format("_startLevelPerRarity[{}] is {}, outside the level table of {} level-ups", i, start,
                      rows));
  }
  for (int s = 0; s <= static_cast<int>(DeckCardGenericConfig::StatsType::Range); ++s) {
    const auto stat = static_cast<DeckCardGenericConfig::StatsType>(s);
    const auto it = config.StatsIcons.find(stat);
    // A stat that is absent and a stat with an empty icon name count as the same fault.
    if (it == config.StatsIcons.end() || it->second.empty())
      add(fmt::format("stat type {} has no icon in _statsIcons", kStatNames[s]));
  }
  return problems;
}

}  // namespace contentcheck

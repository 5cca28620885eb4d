/*
 * Builds the run-time look-ups and the level table from the authored lists, and answers
 * start-level queries from the result. Load has to run before the look-ups hold anything, and
 * again after an authored list changes; it replaces the old contents, so repeated calls do not
 * pile up entries.
 */
#include "cards/DeckGlobalConfig.h"

#include <algorithm>

#include "platform/base/Log.h"

void DeckGlobalConfig::Load() {
  ConfigsDic.clear();
  ConfigsRarityDic.clear();
  ConfigsTypeDic.clear();
  for (const Card& card : _configs) {
    if (!card) continue;
    ConfigsDic.insert_or_assign(card->ID, card);
    ConfigsRarityDic[card->Rarity].push_back(card);
    auto type = ConfigsTypeDic.find(card->CardType());
    if (type == ConfigsTypeDic.end())
      type = ConfigsTypeDic.emplace(std::string(card->CardType()), std::vector<Card>{}).first;
    type->second.push_back(card);
  }

  Levels.clear();
  // Lists of 10, 10 and 8 entries give 8 rows, so no row lacks a value.
  const std::size_t rows = std::min({_levelsCost.size(), _levelsCards.size(), _levelsXPGiven.size()});
  Levels.reserve(rows);
  for (std::size_t i = 0; i < rows; ++i)
    Levels.push_back({_levelsCost[i], _levelsCards[i], _levelsXPGiven[i]});

  StartLevelPerRarity = _startLevelPerRarity;
  if (StartLevelPerRarity.empty())
    eng::log::Error("DeckGlobalConfig: _startLevelPerRarity is empty; every card starts at level 0");

  StatsIcons.clear();
  for (const StatIcon& icon : _statsIcons) StatsIcons.insert_or_assign(icon.Info, icon.Sprite);
}

int DeckGlobalConfig::StartLevel(::Rarity rarity) const {
  if (StartLevelPerRarity.empty()) return 0;
  // With three entries, a rarity value of 5 uses index 2. A negative value is raised to 0 before
  // the cast, since as an unsigned number it would be huge and pick the last entry.
  const auto index = std::min(static_cast<std::size_t>(std::max(static_cast<int>(rarity), 0)),
                              StartLevelPerRarity.size() - 1);
  return StartLevelPerRarity[index];
}

bool DeckGlobalConfig::EditorValueConfigUpdate(std::string_view ID,
                                               const std::vector<SheetCardStats>& stats) {
  // Searches the authored list rather than ConfigsDic, so it does not depend on Load.
  const auto card =
      std::find_if(_configs.begin(), _configs.end(), [&](const Card& c) { return c && c->ID == ID; });
  if (card == _configs.end()) return false;
  (*card)->EditorValueConfigUpdate(stats);
  return true;
}

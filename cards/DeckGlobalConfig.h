#pragma once
// The one card content asset: every card, the level table shared by all cards, the start level of
// each rarity and the stat icons. Load builds the look-ups from the authored lists.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/DeckCardGenericConfig.h"

class DeckGlobalConfig {
 public:
  using StatsType = DeckCardGenericConfig::StatsType;
  using SheetLevel = DeckCardGenericConfig::SheetLevel;
  using SheetCardStats = DeckCardGenericConfig::SheetCardStats;
  using Card = std::shared_ptr<DeckCardGenericConfig>;

  // Row i is the level-up from level i to i + 1.
  struct LevelConfig {
    int Cost = 0;         // coins
    int CardsNeeded = 0;  // duplicate cards
    int XPGiven = 0;      // experience
  };
  struct StatIcon {
    StatsType Info = StatsType::Damage;
    std::string Sprite;  // picture name
  };

  std::vector<Card> _configs;
  std::map<std::string, Card, std::less<>> ConfigsDic;                   // by ID; a later duplicate wins
  std::map<::Rarity, std::vector<Card>> ConfigsRarityDic;                // every entry, duplicates included
  std::map<std::string, std::vector<Card>, std::less<>> ConfigsTypeDic;  // by class name, in _configs order
  std::vector<int> _startLevelPerRarity;
  std::vector<int> StartLevelPerRarity;
  std::vector<int> _levelsCost;
  std::vector<int> _levelsCards;
  std::vector<int> _levelsXPGiven;
  std::vector<LevelConfig> Levels;  // as long as the shortest of the three level lists
  std::vector<StatIcon> _statsIcons;
  std::map<StatsType, std::string> StatsIcons;

  // Rebuilds every run-time field from scratch. An empty start-level list is logged: cards then
  // start at level 0.
  void Load();

  // The start level of a rarity: StartLevelPerRarity at the rarity, clamped to its last entry;
  // 0 when the list is empty (Load has logged that).
  int StartLevel(::Rarity rarity) const;

  // Imports into the first card of _configs with this ID; false when there is none (nothing
  // changes). The card's own import may still stop early on a bad row (logged).
  bool EditorValueConfigUpdate(std::string_view ID, const std::vector<SheetCardStats>& stats);

  // Content tooling: replace the authored level lists; Levels follows at the next Load.
  void SetLevelCost(std::vector<int> costs) { _levelsCost = std::move(costs); }
  void SetLevelCards(std::vector<int> cards) { _levelsCards = std::move(cards); }
  void SetLevelXP(std::vector<int> xp) { _levelsXPGiven = std::move(xp); }
};

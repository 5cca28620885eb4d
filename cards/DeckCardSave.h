#pragma once
// What the player owns of one card: level-ups done and duplicate copies held, each mirrored in
// the store under its own key and saved at once when it changes.
#include <limits>
#include <memory>

#include "cards/DeckGlobalConfig.h"

class DeckCardSave {
 public:
  static constexpr const char* LEVEL_SAVE = "ZQ_DeckSave_Cardlvl_";
  static constexpr const char* AMOUNT_SAVE = "ZQ_DeckSave_CardAmount_";
  // Copies a starter card comes with.
  static constexpr int kStarterAmount = 2;

  DeckGlobalConfig::Card Config;

  // Reads the card's two keys. A value stored as text or below 0 reads as 0 (warned). A starter
  // card with no amount key yet gets its copies once, stored, so copies spent later stay spent.
  // A saved level above `maxLevel` reads as `maxLevel` (warned; the key is left as it is).
  static std::shared_ptr<DeckCardSave> Load(const DeckGlobalConfig::Card& config,
                                            int maxLevel = std::numeric_limits<int>::max());

  int Level() const { return _level; }
  void SetLevel(int value);
  int Amount() const { return _amount; }
  void SetAmount(int value);

 private:
  int _level = 0;   // saved level: level-ups done
  int _amount = 0;  // duplicate copies held
};

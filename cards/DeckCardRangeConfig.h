/*
 * Adds to the soldier card only a ranged label and its own type key.
 */
#pragma once
// A ranged soldier group card.
#include <string>
#include <string_view>

#include "cards/DeckCardSoldierConfig.h"

class DeckCardRangeConfig : public DeckCardSoldierConfig {
 public:
  std::string TypeToText() const override { return "RANGED"; }
  std::string_view CardType() const override { return "DeckCardRangeConfig"; }
};

/*
 * Gives a soldier card the melee label and the type key used for grouping and selection.
 */
#pragma once
// A melee soldier group card.
#include <string>
#include <string_view>

#include "cards/DeckCardSoldierConfig.h"

class DeckCardMeleeConfig : public DeckCardSoldierConfig {
 public:
  std::string TypeToText() const override { return "MELEE"; }
  std::string_view CardType() const override { return "DeckCardMeleeConfig"; }
};

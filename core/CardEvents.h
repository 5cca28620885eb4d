#pragma once
// Notifications of the deck: selection, a card's stats, experience and level.
#include "core/CardOrBooster.h"
#include "core/Event.h"

class CardEvents {
 public:
  CardEvents() = delete;

  static Event<> OnSelectionChanged;
  static Event<DeckCardInstance*> OnStatsPopup;
  static Event<int> OnXPChanged;  // (amount)
  static Event<> OnLevelUp;
  static Event<bool> OnDeckScreen;  // (enable)
  static Event<> OnLevelUpAnim;

  static void ShowOnSelectionChanged();
  static void ShowOnStatsPopup(DeckCardInstance* card);
  static void ShowOnXPChanged(int amount);
  static void ShowOnLevelUp();
  static void ShowOnDeckScreen(bool enable);
  static void ShowOnLevelUpAnim();
};

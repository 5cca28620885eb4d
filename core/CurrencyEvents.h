#pragma once
// Notifications of the player's currencies.
#include "core/Event.h"

class CurrencyEvents {
 public:
  CurrencyEvents() = delete;

  static Event<> OnCoinsUpdated;

  static void CoinsUpdated();
};

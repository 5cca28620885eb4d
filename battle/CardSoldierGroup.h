#pragma once
// A soldier group brought by a deck card (melee or ranged): the defence manager places it and
// calls Initialize with the card; the first AmountCurve(level) soldiers (truncated) take the
// card's stats at that level and the rest are hidden.
#include <vector>

#include "cards/DeckCardInstance.h"
#include "cards/DeckCardSoldierConfig.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Soldier;

class CardSoldierGroup : public eng::Component {
 public:
  std::vector<eng::Handle<Soldier>> _AllSoldiers;  // content, in order

  // The card's real level and its soldier config; a card that is no soldier card is logged and
  // leaves the group as it is.
  void Initialize(const DeckCardInstance& cardInstance);
  // The same with the config and level given (tests, benchmark).
  void Initialize(const DeckCardSoldierConfig& config, int level);
  // Soldiers shown after the last Initialize.
  int ShownCount() const { return shown_; }

 private:
  int shown_ = 0;
};

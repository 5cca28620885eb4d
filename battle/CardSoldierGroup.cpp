/*
 * Fits a placed squad to its card: one overload takes the config and real level out of the card,
 * the other walks the soldiers once, equipping the first ones and hiding the rest.
 */
#include "battle/CardSoldierGroup.h"

#include <string>

#include "battle/Soldier.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"

void CardSoldierGroup::Initialize(const DeckCardInstance& cardInstance) {
  const auto* config = dynamic_cast<const DeckCardSoldierConfig*>(cardInstance.Config.get());
  if (!config) {
    eng::log::Warning(
        std::string("Soldier group \"")
            .append(gameObject()->name)
            .append("\" was given a card that is no soldier card: its soldiers stay as they are"));
    return;
  }
  Initialize(*config, cardInstance.GetRealLevel());
}

void CardSoldierGroup::Initialize(const DeckCardSoldierConfig& config, int level) {
  // Truncated towards zero: 3.7 soldiers is three.
  const int wanted = static_cast<int>(config.AmountCurve.Evaluate(static_cast<float>(level)));
  // Counted afresh, so a later call with a larger count brings hidden soldiers back.
  shown_ = 0;
  for (const eng::Handle<Soldier>& handle : _AllSoldiers) {
    Soldier* soldier = handle.Get();
    // A dead handle uses up no place: with 3 wanted and the second of five gone, the first, third
    // and fourth are shown.
    if (!soldier) continue;
    if (shown_ < wanted) {
      soldier->gameObject()->SetActive(true);
      soldier->SetStats(config, level);
      ++shown_;
    } else {
      soldier->gameObject()->SetActive(false);
    }
  }
}

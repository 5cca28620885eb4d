/*
 * Keeps a text counter in step with the castle's health through events. Damage and a card level-up
 * re-read the live pool, while the main menu and a bought upgrade show the full value, even if a
 * damaged castle still exists.
 */
#include "battle/CastleHealthBar.h"

#include <algorithm>
#include <string>

#include "battle/CastleContoller.h"
#include "core/BattleHooks.h"
#include "core/CardEvents.h"
#include "core/GameEvents.h"
#include "core/UIEvents.h"

namespace {

// The pool can drop below 0 on the last hit: -15 reads "0".
void Show(eng::ui::Text* counter, int value) {
  if (counter) counter->text = std::to_string(std::max(value, 0));
}

}  // namespace

void CastleHealthBar::Awake() {
  UIEvents::OnMainMenuShow.Subscribe(this, &CastleHealthBar::ResetBar);
  UIEvents::OnUpgradedIncremental.Subscribe(this, &CastleHealthBar::ResetBar);
  GameEvents::OnCastleDamageTaken.Subscribe(this, &CastleHealthBar::RefreshBar);
  CardEvents::OnLevelUp.Subscribe(this, &CastleHealthBar::RefreshBar);
}

// Without this the counter would keep its content text until the first event.
void CastleHealthBar::Start() { RefreshBar(); }

// Has to undo each subscription made in Awake; a new one there needs its match here.
void CastleHealthBar::OnDestroy() {
  UIEvents::OnMainMenuShow.Unsubscribe(this, &CastleHealthBar::ResetBar);
  UIEvents::OnUpgradedIncremental.Unsubscribe(this, &CastleHealthBar::ResetBar);
  GameEvents::OnCastleDamageTaken.Unsubscribe(this, &CastleHealthBar::RefreshBar);
  CardEvents::OnLevelUp.Unsubscribe(this, &CastleHealthBar::RefreshBar);
}

void CastleHealthBar::RefreshBar() {
  const CastleContoller* castle = CastleContoller::Instance();
  Show(_counter.Get(), castle ? castle->castleHealth : BattleHooks::CastleHealth());
}

void CastleHealthBar::ResetBar() { Show(_counter.Get(), BattleHooks::CastleHealth()); }

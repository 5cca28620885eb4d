/*
 * Forwards card actions to the function held by the matching hook, and skips the call when there
 * is none. A world reset empties the hooks together, so no callback outlives the world that set
 * it.
 */
#include "cards/DefenceHooks.h"

#include "platform/base/Reset.h"

namespace {
eng::ResetHook g_reset{[] {
  DefenceHooks::selectCard = nullptr;
  DefenceHooks::activateCard = nullptr;
  DefenceHooks::activateRangedCard = nullptr;
  DefenceHooks::activateMeleeCard = nullptr;
}};
}  // namespace

void DefenceHooks::SelectCard(CardScriptable* card, eng::GameObject* object) {
  if (selectCard) selectCard(card, object);
}
void DefenceHooks::ActivateCard(CardScriptable* card) {
  if (activateCard) activateCard(card);
}
void DefenceHooks::ActivateRangedCard() {
  if (activateRangedCard) activateRangedCard();
}
void DefenceHooks::ActivateMeleeCard() {
  if (activateMeleeCard) activateMeleeCard();
}

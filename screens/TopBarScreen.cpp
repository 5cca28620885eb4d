/*
 * Ties the bar's visibility to three interface events, subscribed in Awake and released in
 * OnDestroy with the same handlers; Start shows it without waiting for an event.
 */
#include "screens/TopBarScreen.h"

#include "core/UIEvents.h"

void TopBarScreen::Awake() {
  UIEvents::OnMainMenuShow.Subscribe(this, &BaseScreen::Show);
  UIEvents::OnOnboardingShow.Subscribe(this, &BaseScreen::Show);
  UIEvents::OnGameUIShow.Subscribe(this, &BaseScreen::Hide);
}

void TopBarScreen::Start() { Show(); }

void TopBarScreen::OnDestroy() {
  UIEvents::OnMainMenuShow.Unsubscribe(this, &BaseScreen::Show);
  UIEvents::OnOnboardingShow.Unsubscribe(this, &BaseScreen::Show);
  UIEvents::OnGameUIShow.Unsubscribe(this, &BaseScreen::Hide);
}

/*
 * Keeps a text equal to the stored coin count, written once at creation and again on each coin
 * event until destruction.
 */
#include "screens/CoinCounter.h"

#include "core/CurrencyEvents.h"
#include "core/DataManager.h"
#include "screens/ScreenText.h"

void CoinCounter::Awake() {
  CurrencyEvents::OnCoinsUpdated.Subscribe(this, &CoinCounter::Refresh);
  Refresh();
}

void CoinCounter::OnDestroy() { CurrencyEvents::OnCoinsUpdated.Unsubscribe(this, &CoinCounter::Refresh); }

void CoinCounter::Refresh() { screens::SetNumber(_counter.Get(), "", DataManager::Coins()); }

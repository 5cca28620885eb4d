/*
 * Traces and raises the notice that coins changed; it carries no amount, and DataManager::SetCoins
 * stores the new one before calling it.
 */
#include "core/CurrencyEvents.h"

#include "core/TraceValue.h"
#include "platform/base/Reset.h"

constinit Event<> CurrencyEvents::OnCoinsUpdated{"CurrencyEvents", "OnCoinsUpdated"};

namespace {
constexpr std::string_view kHub = "CurrencyEvents";

eng::ResetHook resetHook{[] { CurrencyEvents::OnCoinsUpdated.Clear(); }};
}  // namespace

void CurrencyEvents::CoinsUpdated() {
  TraceEvent(kHub, "OnCoinsUpdated");
  OnCoinsUpdated.Raise();
}

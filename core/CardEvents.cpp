/*
 * Defines the card events' shared hub. Other code raises an event through its Show function, which
 * writes a trace entry and then calls the subscribers with the same argument. A world reset clears
 * every event here.
 */
#include "core/CardEvents.h"

#include "core/TraceValue.h"
#include "platform/base/Reset.h"

// constinit has these initialised at compile time, so they exist before any static initialiser
// that runs code, whichever source file it is in.
constinit Event<> CardEvents::OnSelectionChanged{"CardEvents", "OnSelectionChanged"};
constinit Event<DeckCardInstance*> CardEvents::OnStatsPopup{"CardEvents", "OnStatsPopup"};
constinit Event<int> CardEvents::OnXPChanged{"CardEvents", "OnXPChanged"};
constinit Event<> CardEvents::OnLevelUp{"CardEvents", "OnLevelUp"};
constinit Event<bool> CardEvents::OnDeckScreen{"CardEvents", "OnDeckScreen"};
constinit Event<> CardEvents::OnLevelUpAnim{"CardEvents", "OnLevelUpAnim"};

namespace {
constexpr std::string_view kHub = "CardEvents";

// An event left out of this list would keep its subscribers across a reset.
eng::ResetHook resetHook{[] {
  CardEvents::OnSelectionChanged.Clear();
  CardEvents::OnStatsPopup.Clear();
  CardEvents::OnXPChanged.Clear();
  CardEvents::OnLevelUp.Clear();
  CardEvents::OnDeckScreen.Clear();
  CardEvents::OnLevelUpAnim.Clear();
}};
}  // namespace

void CardEvents::ShowOnSelectionChanged() {
  // Traced before raising, so events that a subscriber raises in turn appear after this one in the
  // trace.
  TraceEvent(kHub, "OnSelectionChanged");
  OnSelectionChanged.Raise();
}

void CardEvents::ShowOnStatsPopup(DeckCardInstance* card) {
  TraceEvent(kHub, "OnStatsPopup", card);
  OnStatsPopup.Raise(card);
}

void CardEvents::ShowOnXPChanged(int amount) {
  TraceEvent(kHub, "OnXPChanged", amount);
  OnXPChanged.Raise(amount);
}

void CardEvents::ShowOnLevelUp() {
  TraceEvent(kHub, "OnLevelUp");
  OnLevelUp.Raise();
}

void CardEvents::ShowOnDeckScreen(bool enable) {
  TraceEvent(kHub, "OnDeckScreen", enable);
  OnDeckScreen.Raise(enable);
}

void CardEvents::ShowOnLevelUpAnim() {
  TraceEvent(kHub, "OnLevelUpAnim");
  OnLevelUpAnim.Raise();
}

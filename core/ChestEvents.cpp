/*
 * Holds the chest notifications' event objects and the functions that raise them. Each function
 * first traces the event with its arguments, then calls the subscribed handlers synchronously, so
 * it returns once they have run. The events are shared by the whole program, and a reset hook
 * empties their handler lists.
 */
#include "core/ChestEvents.h"

#include "core/TraceValue.h"
#include "platform/base/Reset.h"

// constinit makes these events ready before any dynamic initialisation, so a static object in
// another source file can subscribe whatever the link order.
constinit Event<int> ChestEvents::OnChestTimerStart{"ChestEvents", "OnChestTimerStart"};
constinit Event<> ChestEvents::OnChestOpened{"ChestEvents", "OnChestOpened"};
constinit Event<int> ChestEvents::OnChestLoot{"ChestEvents", "OnChestLoot"};
constinit Event<ChestLoot*> ChestEvents::OnChestOpening{"ChestEvents", "OnChestOpening"};
constinit Event<ChestConfig*, int> ChestEvents::OnChestPopup{"ChestEvents", "OnChestPopup"};
constinit Event<ChestConfig*, int> ChestEvents::OnHasChestToOpen{"ChestEvents", "OnHasChestToOpen"};
constinit Event<> ChestEvents::OnChestToOpenClosed{"ChestEvents", "OnChestToOpenClosed"};

namespace {
constexpr std::string_view kHub = "ChestEvents";

// An event added to this hub needs its own line here, or its subscriptions outlive a reset.
eng::ResetHook resetHook{[] {
  ChestEvents::OnChestTimerStart.Clear();
  ChestEvents::OnChestOpened.Clear();
  ChestEvents::OnChestLoot.Clear();
  ChestEvents::OnChestOpening.Clear();
  ChestEvents::OnChestPopup.Clear();
  ChestEvents::OnHasChestToOpen.Clear();
  ChestEvents::OnChestToOpenClosed.Clear();
}};
}  // namespace

void ChestEvents::ChestTimerStart(int timer) {
  TraceEvent(kHub, "OnChestTimerStart", timer);
  OnChestTimerStart.Raise(timer);
}

void ChestEvents::ShowOnChestOpened() {
  TraceEvent(kHub, "OnChestOpened");
  OnChestOpened.Raise();
}

void ChestEvents::ShowOnChestLoot(int index) {
  TraceEvent(kHub, "OnChestLoot", index);
  OnChestLoot.Raise(index);
}

// The hub neither checks nor keeps the pointer, so handlers receive just what the caller passed.
void ChestEvents::ShowOnChestOpening(ChestLoot* look) {
  TraceEvent(kHub, "OnChestOpening", look);
  OnChestOpening.Raise(look);
}

void ChestEvents::ShowOnChestPopup(ChestConfig* config, int index) {
  TraceEvent(kHub, "OnChestPopup", config, index);
  OnChestPopup.Raise(config, index);
}

void ChestEvents::ShowOnHasChestToOpen(ChestConfig* config, int index) {
  TraceEvent(kHub, "OnHasChestToOpen", config, index);
  OnHasChestToOpen.Raise(config, index);
}

void ChestEvents::ShowOnChestToOpenClosed() {
  TraceEvent(kHub, "OnChestToOpenClosed");
  OnChestToOpenClosed.Raise();
}

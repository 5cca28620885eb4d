/*
 * Answers each mystery loot event by running its close callback at once; kKey's address pairs the
 * subscription with its removal.
 */
#include "levels/MysteryLootInterim.h"

#include <functional>

#include "core/UIEvents.h"

namespace {
const char kKey = 0;
}  // namespace

void MysteryLootInterim::Awake() {
  UIEvents::OnMysteryLoot.Subscribe(
      this,
      [](const std::function<void()>& onClosed) {
        if (onClosed) onClosed();
      },
      &kKey);
}

void MysteryLootInterim::OnDestroy() { UIEvents::OnMysteryLoot.Unsubscribe(this, &kKey); }

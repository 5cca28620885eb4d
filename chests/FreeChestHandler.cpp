/*
 * Derives the button's visibility from the manager's count at start, on deck-screen events and
 * after a click, without caching the count.
 */
#include "chests/FreeChestHandler.h"

#include "chests/ChestsManager.h"
#include "core/BattleHooks.h"
#include "core/CardEvents.h"
#include "core/ChestEvents.h"

void FreeChestHandler::Awake() {
  Refresh(true);
  CardEvents::OnDeckScreen.Subscribe(this, &FreeChestHandler::Refresh);
}

void FreeChestHandler::OnDestroy() { CardEvents::OnDeckScreen.Unsubscribe(this, &FreeChestHandler::Refresh); }

void FreeChestHandler::Refresh(bool enable) {
  if (!enable || !FreeChestUI) return;
  ChestsManager* manager = ChestsManager::Instance();
  FreeChestUI->SetActive(manager != nullptr && manager->GetFreeChestCount() > 0);
}

void FreeChestHandler::OnFreeChestClicked() {
  ChestsManager* manager = ChestsManager::Instance();
  if (!manager) return;
  std::optional<ChestLoot> loot = manager->OpenFreeChest(BattleHooks::CastleLevel());
  // The event gets a pointer to a local that dies when this call returns, so a listener needing
  // the loot later must copy it.
  if (loot) ChestEvents::ShowOnChestOpening(&*loot);
  if (manager->GetFreeChestCount() <= 0 && FreeChestUI) FreeChestUI->SetActive(false);
}

/*
 * Drives a FreeChestHandler against a chests manager that starts with two saved chests: two clicks
 * open them, the chest-opening event reports both, and the button goes away with the last one. A
 * chest added afterwards brings it back only when the deck screen event carries true.
 */
#include "chests/FreeChestHandler.h"

#include <gtest/gtest.h>

#include "ChestsFixture.h"
#include "core/CardEvents.h"
#include "core/ChestEvents.h"
#include "core/DataManager.h"

namespace {

using FreeChestHandlerTest = chests_test::ChestsFixture;

TEST_F(FreeChestHandlerTest, TheButtonOpensFreeChestsUntilNoneIsLeftAndTheDeckScreenRefreshesIt) {
  ChestsManager* manager = Create();
  manager->Save.SetFreeChestCount(2);
  eng::GameObject* button = eng::CreateGameObject("FreeChestButton");
  eng::GameObject* holder = eng::CreateGameObject("FreeChests");
  // The holder stays inactive until the button is assigned, so its activation finds FreeChestUI
  // already set.
  holder->SetActive(false);
  auto* handler = holder->AddComponent<FreeChestHandler>();
  handler->FreeChestUI = button;
  holder->SetActive(true);
  EXPECT_TRUE(button->activeSelf());

  int shown = 0;
  ChestEvents::OnChestOpening.Subscribe(
      nullptr,
      [&](ChestLoot* loot) {
        ++shown;
        EXPECT_EQ(loot->Config, config->FreeChest());
        // The counter is raised first, so the bound is 100 coins at the first opening and 200 at
        // the second.
        EXPECT_GE(DataManager::Coins(), 100 * shown);  // granted before it is shown
      },
      &shown);
  handler->OnFreeChestClicked();
  EXPECT_TRUE(button->activeSelf());
  handler->OnFreeChestClicked();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(manager->GetFreeChestCount(), 0);

  manager->AddFreeChestAvailable();
  CardEvents::ShowOnDeckScreen(false);  // leaving the deck screen refreshes nothing
  EXPECT_FALSE(button->activeSelf());
  CardEvents::ShowOnDeckScreen(true);
  EXPECT_TRUE(button->activeSelf());
}

}  // namespace

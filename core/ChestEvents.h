#pragma once
// Notifications of the chest slots: timers, opening, loot and popups.
#include "core/Event.h"

class ChestLoot;
class ChestConfig;

class ChestEvents {
 public:
  ChestEvents() = delete;

  static Event<int> OnChestTimerStart;  // (slot index)
  static Event<> OnChestOpened;
  static Event<int> OnChestLoot;  // (index)
  static Event<ChestLoot*> OnChestOpening;
  static Event<ChestConfig*, int> OnChestPopup;      // (config, slot index)
  static Event<ChestConfig*, int> OnHasChestToOpen;  // (config, slot index)
  static Event<> OnChestToOpenClosed;

  static void ChestTimerStart(int timer);
  static void ShowOnChestOpened();
  static void ShowOnChestLoot(int index);
  static void ShowOnChestOpening(ChestLoot* look);
  static void ShowOnChestPopup(ChestConfig* config, int index);
  static void ShowOnHasChestToOpen(ChestConfig* config, int index);
  static void ShowOnChestToOpenClosed();
};

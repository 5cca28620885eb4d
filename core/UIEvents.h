/*
 * Pairs each static event with a static method that traces the request and raises it. Listeners
 * attach to the events, while code that wants a screen shown or hidden calls the methods.
 */
#pragma once
// Requests to show and hide screens, popups and tutorial steps.
#include <functional>
#include <vector>

#include "core/CardOrBooster.h"
#include "core/Event.h"

class UIEvents {
 public:
  UIEvents() = delete;

  static Event<> OnMainMenuShow;
  static Event<> OnShowSettings;
  static Event<> OnHideSettings;
  static Event<> OnGameUIShow;
  static Event<> OnUpgradedIncremental;
  static Event<> OnOnboardingShow;
  // The list is the caller's and comes by reference, so a listener that needs it later has to keep
  // a copy.
  static Event<const std::vector<CardScriptable*>&> OnShowBoosterSelection;
  // The listener calls onClosed when the mystery reward closes.
  static Event<const std::function<void()>&> OnMysteryLoot;
  static Event<> OnHideBooster;
  // The entries are variants of pointers: copying the list does not copy the cards or boosters.
  static Event<const std::vector<CardOrBooster>&> OnShowCardAnimationScreen;
  static Event<> OnShowReturnToMainTutorial;
  static Event<> OnShowChestTutorialPartThree;
  static Event<> OnShowGoToDeckTutorial;

  static void ShowMainMenu();
  static void ShowSettings();
  static void HideSettings();
  static void ShowGameUI();
  static void UpgradedIncremental();
  static void ShowOnboarding();
  static void ShowBoosterSelection(const std::vector<CardScriptable*>& boosterObjects);
  // With no listener, onClosed is never called.
  static void ShowOnMysteryLoot(const std::function<void()>& onClosed);
  static void HideBoosterSelect();
  static void ShowCardAnimationScreen(const std::vector<CardOrBooster>& cards);
  static void ShowReturnToMainTutorial();
  static void ShowChestTutorialPartThree();
  static void ShowGoToDeckTutorial();
};

/*
 * Defines the UI events and the methods that raise them. Each method first writes a trace record
 * and then raises its event with the same arguments, so the request stands in the trace ahead of
 * anything its listeners write. The events are static and shared by the whole program, and one
 * reset hook clears them together.
 */
#include "core/UIEvents.h"

#include "core/TraceValue.h"
#include "platform/base/Reset.h"

// constinit has these built at compile time, so static initialisers in other source files can use
// them whatever order they run in.
constinit Event<> UIEvents::OnMainMenuShow{"UIEvents", "OnMainMenuShow"};
constinit Event<> UIEvents::OnShowSettings{"UIEvents", "OnShowSettings"};
constinit Event<> UIEvents::OnHideSettings{"UIEvents", "OnHideSettings"};
constinit Event<> UIEvents::OnGameUIShow{"UIEvents", "OnGameUIShow"};
constinit Event<> UIEvents::OnUpgradedIncremental{"UIEvents", "OnUpgradedIncremental"};
constinit Event<> UIEvents::OnOnboardingShow{"UIEvents", "OnOnboardingShow"};
constinit Event<const std::vector<CardScriptable*>&> UIEvents::OnShowBoosterSelection{
    "UIEvents", "OnShowBoosterSelection"};
constinit Event<const std::function<void()>&> UIEvents::OnMysteryLoot{"UIEvents", "OnMysteryLoot"};
constinit Event<> UIEvents::OnHideBooster{"UIEvents", "OnHideBooster"};
constinit Event<const std::vector<CardOrBooster>&> UIEvents::OnShowCardAnimationScreen{
    "UIEvents", "OnShowCardAnimationScreen"};
constinit Event<> UIEvents::OnShowReturnToMainTutorial{"UIEvents", "OnShowReturnToMainTutorial"};
constinit Event<> UIEvents::OnShowChestTutorialPartThree{"UIEvents", "OnShowChestTutorialPartThree"};
constinit Event<> UIEvents::OnShowGoToDeckTutorial{"UIEvents", "OnShowGoToDeckTutorial"};

namespace {
// The same text is the first constructor argument of each event above; keep them equal.
constexpr std::string_view kHub = "UIEvents";

// Clears every event of the class. A new event has to be added here too, or it is left out of the
// reset.
eng::ResetHook resetHook{[] {
  UIEvents::OnMainMenuShow.Clear();
  UIEvents::OnShowSettings.Clear();
  UIEvents::OnHideSettings.Clear();
  UIEvents::OnGameUIShow.Clear();
  UIEvents::OnUpgradedIncremental.Clear();
  UIEvents::OnOnboardingShow.Clear();
  UIEvents::OnShowBoosterSelection.Clear();
  UIEvents::OnMysteryLoot.Clear();
  UIEvents::OnHideBooster.Clear();
  UIEvents::OnShowCardAnimationScreen.Clear();
  UIEvents::OnShowReturnToMainTutorial.Clear();
  UIEvents::OnShowChestTutorialPartThree.Clear();
  UIEvents::OnShowGoToDeckTutorial.Clear();
}};
}  // namespace

// The record carries the event's name, not the method's, so search a trace for "OnMainMenuShow".
void UIEvents::ShowMainMenu() {
  TraceEvent(kHub, "OnMainMenuShow");
  OnMainMenuShow.Raise();
}

void UIEvents::ShowSettings() {
  TraceEvent(kHub, "OnShowSettings");
  OnShowSettings.Raise();
}

void UIEvents::HideSettings() {
  TraceEvent(kHub, "OnHideSettings");
  OnHideSettings.Raise();
}

void UIEvents::ShowGameUI() {
  TraceEvent(kHub, "OnGameUIShow");
  OnGameUIShow.Raise();
}

void UIEvents::UpgradedIncremental() {
  TraceEvent(kHub, "OnUpgradedIncremental");
  OnUpgradedIncremental.Raise();
}

void UIEvents::ShowOnboarding() {
  TraceEvent(kHub, "OnOnboardingShow");
  OnOnboardingShow.Raise();
}

void UIEvents::ShowBoosterSelection(const std::vector<CardScriptable*>& boosterObjects) {
  // The list is one argument, so two cards trace as an array inside args: [[card, card]]. A null
  // entry shows as null.
  TraceEvent(kHub, "OnShowBoosterSelection", boosterObjects);
  OnShowBoosterSelection.Raise(boosterObjects);
}

void UIEvents::ShowOnMysteryLoot(const std::function<void()>& onClosed) {
  // The callback traces as null, which gives "args":[null] and still shows that an argument was
  // passed.
  TraceEvent(kHub, "OnMysteryLoot", onClosed);
  OnMysteryLoot.Raise(onClosed);
}

void UIEvents::HideBoosterSelect() {
  TraceEvent(kHub, "OnHideBooster");
  OnHideBooster.Raise();
}

void UIEvents::ShowCardAnimationScreen(const std::vector<CardOrBooster>& cards) {
  TraceEvent(kHub, "OnShowCardAnimationScreen", cards);
  OnShowCardAnimationScreen.Raise(cards);
}

void UIEvents::ShowReturnToMainTutorial() {
  TraceEvent(kHub, "OnShowReturnToMainTutorial");
  OnShowReturnToMainTutorial.Raise();
}

void UIEvents::ShowChestTutorialPartThree() {
  TraceEvent(kHub, "OnShowChestTutorialPartThree");
  OnShowChestTutorialPartThree.Raise();
}

void UIEvents::ShowGoToDeckTutorial() {
  TraceEvent(kHub, "OnShowGoToDeckTutorial");
  OnShowGoToDeckTutorial.Raise();
}

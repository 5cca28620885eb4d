#pragma once
// The bottom bar of the menus with its home and deck tabs. It follows the menu events like the
// top bar, but hides itself at creation and shows itself when it first starts (at its first
// showing). A tab raises CardEvents::ShowOnDeckScreen (false: home, true: deck), which the deck
// screens, the home screen and the free-chest button follow.
//
// The tutorial steps point the tutorial highlight overlay at a tab; the tap on the highlighted
// area then acts as a tap on the tab (its button is clicked, so its bound actions run: the tab's
// event and the cursor's slide). While no highlight overlay exists the steps do nothing.
#include <functional>

#include "core/BaseScreen.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"

class BottomBarScreen : public BaseScreen {
 public:
  BottomBarScreen() { ScreenType = ::ScreenType::BottomBar; }

  // ---- content ---------------------------------------------------------------------------
  eng::Handle<eng::ui::RectTransform> _shopButton;  // the deck tab's button
  eng::Handle<eng::ui::RectTransform> _homeButton;  // the home tab's button

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the bar; with the weapon tutorial pending, the highlight points at the deck tab.
  void Show() override;

  // The tab buttons' actions.
  void OnHomeClicked();
  void OnDeckClicked();

  // The tutorial steps (UIEvents::OnShowGoToDeckTutorial, OnShowReturnToMainTutorial).
  void ShowGoToDeckTutorial();
  void ShowReturnToMainTutorial();
  // What a tap on the highlighted tab does in each step.
  void OnDeckTutorialTapped();
  void OnHomeTutorialTapped();

 private:
  // Points the tutorial highlight overlay at the control and calls onTapped when its area is
  // tapped; false when there is no overlay, and nothing happens.
  bool Highlight(eng::ui::RectTransform* control, const std::function<void()>& onTapped);
  void HideHighlight();
};

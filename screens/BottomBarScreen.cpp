#include "screens/BottomBarScreen.h"

#include "core/CardEvents.h"
#include "core/DataManager.h"
#include "core/UIEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace {
// Clicks the tab's button as a tap would (nothing when it is absent or not interactable).
void ClickAsIfTapped(eng::ui::RectTransform* tab) {
  if (!tab) return;
  if (auto* button = tab->gameObject()->GetComponent<eng::ui::Button>()) button->Click();
}
}  // namespace

void BottomBarScreen::Awake() {
  UIEvents::OnMainMenuShow.Subscribe(this, &BaseScreen::Show);
  UIEvents::OnOnboardingShow.Subscribe(this, &BaseScreen::Show);
  UIEvents::OnGameUIShow.Subscribe(this, &BaseScreen::Hide);
  UIEvents::OnShowGoToDeckTutorial.Subscribe(this, &BottomBarScreen::ShowGoToDeckTutorial);
  UIEvents::OnShowReturnToMainTutorial.Subscribe(this, &BottomBarScreen::ShowReturnToMainTutorial);
  Hide();
}

// Start runs at the first activation (the bar is hidden from its creation), so the bar does not
// show itself at boot before any menu event.
void BottomBarScreen::Start() { Show(); }

void BottomBarScreen::OnDestroy() {
  UIEvents::OnMainMenuShow.Unsubscribe(this, &BaseScreen::Show);
  UIEvents::OnOnboardingShow.Unsubscribe(this, &BaseScreen::Show);
  UIEvents::OnGameUIShow.Unsubscribe(this, &BaseScreen::Hide);
  UIEvents::OnShowGoToDeckTutorial.Unsubscribe(this, &BottomBarScreen::ShowGoToDeckTutorial);
  UIEvents::OnShowReturnToMainTutorial.Unsubscribe(this, &BottomBarScreen::ShowReturnToMainTutorial);
}

void BottomBarScreen::Show() {
  BaseScreen::Show();
  if (DataManager::ShouldShowWeaponTutorial())
    Highlight(_shopButton.Get(), [this] { OnDeckTutorialTapped(); });
}

void BottomBarScreen::OnHomeClicked() { CardEvents::ShowOnDeckScreen(false); }
void BottomBarScreen::OnDeckClicked() { CardEvents::ShowOnDeckScreen(true); }

void BottomBarScreen::ShowGoToDeckTutorial() {
  Highlight(_shopButton.Get(), [this] { OnDeckTutorialTapped(); });
}

void BottomBarScreen::ShowReturnToMainTutorial() {
  Highlight(_homeButton.Get(), [this] { OnHomeTutorialTapped(); });
}

// The deck tab's own click raises the deck event once more; its listeners take it twice.
void BottomBarScreen::OnDeckTutorialTapped() {
  CardEvents::ShowOnDeckScreen(true);
  ClickAsIfTapped(_shopButton.Get());
}

void BottomBarScreen::OnHomeTutorialTapped() {
  CardEvents::ShowOnDeckScreen(false);
  HideHighlight();
  ClickAsIfTapped(_homeButton.Get());
  if (DataManager::ShouldShowWeaponTutorial()) DataManager::SetShouldShowWeaponTutorial(false);
}

// The tutorial highlight overlay is not built yet: the creator makes none, so there is nothing to
// point at a tab and the tutorial steps end here.
bool BottomBarScreen::Highlight(eng::ui::RectTransform* /*control*/,
                                const std::function<void()>& /*onTapped*/) {
  return false;
}

void BottomBarScreen::HideHighlight() {}

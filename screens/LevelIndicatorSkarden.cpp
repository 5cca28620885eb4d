/*
 * Writes the stored level into a text at creation and again on each main-menu event until
 * destruction, with no offset added to the number.
 */
#include "screens/LevelIndicatorSkarden.h"

#include "core/DataManager.h"
#include "core/UIEvents.h"
#include "screens/ScreenText.h"

void LevelIndicatorSkarden::Awake() {
  UIEvents::OnMainMenuShow.Subscribe(this, &LevelIndicatorSkarden::Refresh);
  Refresh();
}

void LevelIndicatorSkarden::OnDestroy() {
  UIEvents::OnMainMenuShow.Unsubscribe(this, &LevelIndicatorSkarden::Refresh);
}

void LevelIndicatorSkarden::Refresh() {
  screens::SetNumber(_levelText.Get(), "Raid ", DataManager::CurrentLevel());
}

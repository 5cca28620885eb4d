#include "screens/LevelIndicatorSkarden.h"

#include <string>

#include "core/DataManager.h"
#include "core/UIEvents.h"

void LevelIndicatorSkarden::Awake() {
  UIEvents::OnMainMenuShow.Subscribe(this, &LevelIndicatorSkarden::Refresh);
  Refresh();
}

void LevelIndicatorSkarden::OnDestroy() {
  UIEvents::OnMainMenuShow.Unsubscribe(this, &LevelIndicatorSkarden::Refresh);
}

void LevelIndicatorSkarden::Refresh() {
  if (eng::ui::Text* text = _levelText.Get())
    text->text = std::string("Raid ").append(std::to_string(DataManager::CurrentLevel()));
}

#pragma once
// The wave-level mode's level indicator in the top bar: "Raid " and the stored level, refreshed
// on every main menu.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

class LevelIndicatorSkarden : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> _levelText;

  void Awake() override;
  void OnDestroy() override;

  void Refresh();
};

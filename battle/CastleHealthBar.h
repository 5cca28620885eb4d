#pragma once
// The HUD's castle health counter: the castle's pool while a castle exists, else the shop's full
// health; never below 0.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

class CastleHealthBar : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> _counter;  // content

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RefreshBar();
  // The shop's full health (the home screen, a bought upgrade).
  void ResetBar();
};

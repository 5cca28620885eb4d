#pragma once
// A breathing label: every frame its local scale is 1 + _amount x sin(t x _speed) on all axes,
// t the real seconds since the game started, so by default it swells between 0.7 and 1.3 once
// every 2 pi seconds, during a pause too.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

class UIScaleWave : public eng::Component {
 public:
  float _speed = 1.0f;               // radians a second
  float _amount = 0.3f;              // of the scale
  eng::Handle<eng::ui::Text> _text;  // the text on its object, taken at creation

  void Awake() override;
  void Update() override;
};

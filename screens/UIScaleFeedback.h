#pragma once
// A press feedback for a widget: it jumps to scale 1.2 and settles back to 1 over Duration after
// Delay, out-back, on real time. Plays on activation with PlayOnEnable; Scale() plays it at any
// time (a button's click), restarting a feedback that runs.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

class UIScaleFeedback : public eng::Component {
 public:
  float Delay = 0.1f;     // seconds held at 1.2 before settling
  float Duration = 0.4f;  // seconds of the settling
  bool PlayOnEnable = false;
  eng::TweenSequence sequence;
  eng::Handle<eng::ui::RectTransform> rectTransform;  // taken at creation

  void Awake() override;
  void OnEnable() override;

  void Scale();
};

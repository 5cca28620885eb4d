#pragma once
// Fades its object's transparency group in: alpha 0, then to 1 over Duration after Delay, on real
// time. Plays on activation with PlayOnEnable; Fade() plays it at any time. An object without a
// group is warned about once and left as it is.
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

class FadeIn : public eng::Component {
 public:
  float Delay = 0.1f;
  float Duration = 0.4f;
  bool PlayOnEnable = false;
  eng::TweenSequence sequence;

  void OnEnable() override;

  void Fade();

 private:
  bool warned_ = false;
};

#pragma once
// The entry pop of EntryScaleOutback for any object (a prop in the world, a widget without a
// rectangle): scale 0 to 1 over Duration after Delay, out-back, on real time.
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

class EntryScaleTransform : public eng::Component {
 public:
  float Delay = 0.1f;     // seconds of real time before the pop starts
  float Duration = 0.4f;  // seconds of the pop
  bool PlayOnEnable = false;
  eng::TweenSequence sequence;
  eng::Transform* Transform = nullptr;  // its own transform, taken at creation

  void Awake() override;
  void OnEnable() override;

  void Scale();
};

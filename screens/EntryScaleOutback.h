#pragma once
// An entry pop for a widget: from scale 0 to 1 over Duration after Delay, overshooting a little
// (out-back). Plays each time its object becomes active when PlayOnEnable is set; Scale() plays
// it at any time, restarting a pop that runs. On real time, so it pops during a pause too.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

class EntryScaleOutback : public eng::Component {
 public:
  float Delay = 0.1f;     // seconds of real time before the pop starts
  float Duration = 0.4f;  // seconds of the pop
  bool PlayOnEnable = false;
  eng::TweenSequence sequence;                        // the pop running, if any
  eng::Handle<eng::ui::RectTransform> rectTransform;  // its widget's rectangle, taken at creation

  void Awake() override;
  void OnEnable() override;

  void Scale();
};

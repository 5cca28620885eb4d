#pragma once
// A pointer's entry: it starts squashed tall (1, 1.5, 1) at StartPosition, bounces to scale 1
// over Duration after Delay (out-bounce) while it slides to its rest place, the local origin,
// over MoveDuration (out-expo). On real time. Plays on activation with PlayOnEnable; Arrow()
// plays it at any time. A replay stops the previous entry's tweens, so only one entry moves it.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

class ArrowPointerEntry : public eng::Component {
 public:
  float Delay = 0.1f;
  float Duration = 0.4f;
  float MoveDuration = 0.5f;
  glm::vec3 StartPosition{0.0f};  // local
  bool PlayOnEnable = false;
  eng::TweenSequence sequence;

  void OnEnable() override;
  void OnDestroy() override;  // its callback names this component

  void Arrow();

 private:
  void Stop();
  eng::TweenHandle scale_;  // started by the sequence's callback, so not inside it
  eng::TweenHandle move_;
};

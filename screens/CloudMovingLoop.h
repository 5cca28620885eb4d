#pragma once
// An endless drift: from StartPosition to EndPosition (local) over MoveDuration, after Delay,
// then again from StartPosition, for ever. On real time. Its object is set to scale (1, 1.5, 1)
// when it starts, so a cloud's shape sits on a child. Plays on activation with PlayOnEnable;
// Arrow() plays it at any time, replacing the drift that runs.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

class CloudMovingLoop : public eng::Component {
 public:
  float Delay = 0.1f;
  float MoveDuration = 0.5f;      // seconds of one pass
  glm::vec3 StartPosition{0.0f};  // local
  glm::vec3 EndPosition{0.0f};    // local, from content
  bool PlayOnEnable = false;
  eng::TweenSequence sequence;

  void OnEnable() override;
  void OnDestroy() override;  // its callback names this component

  void Arrow();

 private:
  void Stop();
  eng::TweenHandle loop_;  // started by the sequence's callback, so not inside it
};

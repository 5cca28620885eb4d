#pragma once
// A shake of the local position within Strength on each axis over Duration (10 jumps, fading
// out) after Delay, returning to where it started. On real time. Plays on activation with
// PlayOnEnable; Shake() plays it at any time. A shake cut short by a replay puts the object back
// where that shake began, so repeated replays never walk it away from its place.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

class DoShake : public eng::Component {
 public:
  float Delay = 0.1f;
  float Duration = 0.4f;
  glm::vec3 Strength{0.0f};  // local units on each axis
  bool PlayOnEnable = false;
  eng::TweenSequence sequence;

  void OnEnable() override;

  void Shake();

 private:
  glm::vec3 rest_{0.0f};  // the local position the running shake returns to
};

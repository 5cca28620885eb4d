#pragma once
// A spinner: 100 degrees a second about the vertical axis, on game time (a pause stops it), from
// the Euler angles the object had when it started.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class Rotate : public eng::Component {
 public:
  glm::vec3 angle{0.0f};  // degrees, world Euler angles; taken when it starts

  void Start() override;
  void Update() override;
};

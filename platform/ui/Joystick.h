#pragma once
// The floating drag joystick: wherever a press begins becomes the stick's centre; while the
// press is held the deflection is (pointer - press point) / radius in canvas units, clamped to
// the unit circle, y up (an upward drag reads Vertical() > 0). Zero while nothing is held or the
// component is not active and enabled. It reads the input snapshot on demand, so every reader
// in a frame sees the same value.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

class Joystick : public Component {
 public:
  float radius = 150.0f;  // canvas units for a full deflection; below 1e-3 reads as 1e-3

  glm::vec2 Direction() const;  // length at most 1
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  bool held() const;
};

}  // namespace eng

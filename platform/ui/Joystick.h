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

  // Offset of the pointer from the press point over the radius, y up, length at most 1; zero
  // while nothing is held.
  glm::vec2 Direction() const;
  float Horizontal() const { return Direction().x; }  // -1..1, right positive
  float Vertical() const { return Direction().y; }    // -1..1, up positive
  bool held() const;                                  // the touch is down
};

}  // namespace eng

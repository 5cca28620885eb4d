/*
 * Turns the held pointer's offset from its press point into a stick deflection, worked out afresh
 * on each call.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/device/Input.h"

namespace eng {

bool Joystick::held() const { return isActiveAndEnabled() && Input::GetMouseButton(0); }

glm::vec2 Joystick::Direction() const {
  if (!held()) return glm::vec2(0.0f);
  const glm::vec2 d = (Input::canvasPosition() - Input::pressCanvasPosition()) / std::max(radius, 1e-3f);
  const float length = glm::length(d);
  // Only the length is cut, the angle stays: (3, 4) becomes (0.6, 0.8).
  return length > 1.0f ? d / length : d;
}

}  // namespace eng

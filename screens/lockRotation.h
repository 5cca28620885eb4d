#pragma once
// Holds chosen axes of an object's world rotation at their starting angles: after every frame's
// updates each locked Euler angle goes back to where it was when it started, while the others
// follow whatever turned it (its parent, a tween). Angles in degrees, 0 to 360.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class lockRotation : public eng::Component {  // NOLINT(readability-identifier-naming)
 public:
  bool lockX = false;
  bool lockY = false;
  bool lockZ = false;
  glm::vec3 startRotation{0.0f};
  glm::vec3 newRotation{0.0f};

  void Start() override;
  void LateUpdate() override;
};

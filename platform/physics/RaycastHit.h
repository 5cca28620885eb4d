#pragma once
// The nearest collider a ray reached.
#include <glm/glm.hpp>

#include "platform/scene/Object.h"

namespace eng {

class Collider;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, facing back along the ray
  float distance = 0.0f;   // metres from the ray's origin
  Handle<Collider> collider;
};

}  // namespace eng

#pragma once
// A box: full size along each of the object's axes, scaled by its lossy scale.
#include "platform/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.0f};

  CollisionShape WorldShape() const override;
};

}  // namespace eng

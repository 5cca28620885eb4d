#pragma once
// A box: full size along each of the object's axes, scaled by its lossy scale.
#include "platform/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  ShapeVector<glm::vec3> size{*this, glm::vec3(1.0f)};

  CollisionShape WorldShape() const override;
};

}  // namespace eng

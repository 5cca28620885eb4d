#pragma once
// A sphere: radius in the object's space, scaled by the largest axis of its lossy scale.
#include "platform/physics/Collider.h"

namespace eng {

class SphereCollider final : public Collider {
 public:
  ShapeValue<float> radius{*this, 0.5f};

  CollisionShape WorldShape() const override;
};

}  // namespace eng

#pragma once
// A capsule: a cylinder with hemispherical ends along one of the object's axes. height is the
// whole length, ends included; a height under twice the radius makes a sphere. The height scales
// with the lossy scale along the axis, the radius with the larger of the two other axes.
#include "platform/physics/Collider.h"

namespace eng {

class CapsuleCollider final : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  ShapeValue<float> radius{*this, 0.5f};
  ShapeValue<float> height{*this, 2.0f};
  ShapeValue<Direction> direction{*this, Direction::Y};

  CollisionShape WorldShape() const override;
};

}  // namespace eng

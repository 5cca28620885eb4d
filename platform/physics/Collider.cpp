/*
 * Ties a collider's lifetime and enabling to the physics registry, and derives its pose, bounds
 * and body.
 */
#include "platform/physics/Collider.h"

#include <typeinfo>

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

// The derived shape is not constructed yet, so registration cannot call WorldShape here.
Collider::Collider() { Physics::Register(this); }

Collider::~Collider() { Physics::Unregister(this); }

void Collider::OnDestroy() { Physics::ColliderDestroyed(this); }

void Collider::OnEnable() { Physics::ColliderEnabled(this); }

Rigidbody* Collider::attachedRigidbody() const {
  // Rigidbody is final, so comparing the dynamic type is exact and cheaper than a cast.
  for (GameObject* g = gameObject(); g; g = g->parent())
    for (const auto& c : g->components()) {
      const Component& component = *c;
      // A body that is no longer alive is passed over, and the search goes on upward.
      if (component.Alive() && typeid(component) == typeid(Rigidbody))
        return static_cast<Rigidbody*>(c.get());
    }
  return nullptr;
}

Bounds Collider::bounds() const {
  const CollisionShape shape = WorldShape();
  // A negative size would swap min and max, so an empty shape becomes a point.
  if (shape.Empty()) return {shape.center, shape.center};
  return shape.bounds();
}

Collider::Pose Collider::WorldPose() const {
  const Transform& t = transform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

}  // namespace eng

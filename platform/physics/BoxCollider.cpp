/*
 * Turns the collider's local centre and size into a world-space box whose half extents stay
 * non-negative.
 */
#include "platform/physics/BoxCollider.h"

namespace eng {

CollisionShape BoxCollider::WorldShape() const {
  const Pose pose = WorldPose();
  return CollisionShape::Box(pose.position + pose.rotation * (pose.scale * center), pose.rotation,
                             glm::abs(size * pose.scale) * 0.5f);
}

}  // namespace eng

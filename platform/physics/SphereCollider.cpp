/*
 * Turns the local sphere into a world shape at each call.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace eng {

CollisionShape SphereCollider::WorldShape() const {
  const Pose pose = WorldPose();
  // Absolute, so a mirrored axis of scale -3 gives factor 3.
  const glm::vec3 s = glm::abs(pose.scale);
  return CollisionShape::Sphere(pose.position + pose.rotation * (pose.scale * center),
                                radius * std::max({s.x, s.y, s.z}));
}

}  // namespace eng

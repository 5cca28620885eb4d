/*
 * Turns the capsule's settings and the object's pose into a world-space segment with a radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace eng {

CollisionShape CapsuleCollider::WorldShape() const {
  const Pose pose = WorldPose();
  const int along = static_cast<int>(direction.get());
  const glm::vec3 s = glm::abs(pose.scale);
  const float r = radius * std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
  // With height 2, radius 0.5 and unit scale, half is 0.5; at height 0.8 the clamp gives 0, a
  // sphere.
  const float half = std::max(0.0f, height * s[along] * 0.5f - r);
  glm::vec3 axis(0.0f);
  axis[along] = 1.0f;
  const glm::vec3 c = pose.position + pose.rotation * (pose.scale * center);
  const glm::vec3 offset = pose.rotation * axis * half;
  return CollisionShape::Capsule(c - offset, c + offset, r);
}

}  // namespace eng

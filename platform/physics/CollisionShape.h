#pragma once
// A collider as the physics step and the queries see it: its shape in world space (metres),
// after the object's position, rotation and lossy scale. Touching counts as overlapping.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Bounds.h"

namespace eng {

struct CollisionShape {
  enum class Kind { Sphere, Box, Capsule };

  Kind kind = Kind::Sphere;
  glm::vec3 center{0.0f};       // sphere and box centre; the middle of a capsule's core segment
  glm::mat3 axes{1.0f};         // box: its local axes in world space, unit columns
  glm::vec3 halfExtents{0.0f};  // box
  float radius = 0.0f;          // sphere and capsule
  glm::vec3 segmentA{0.0f};     // capsule: the ends of its core segment
  glm::vec3 segmentB{0.0f};

  static CollisionShape Sphere(const glm::vec3& c, float r);
  static CollisionShape Box(const glm::vec3& c, const glm::quat& rotation, const glm::vec3& half);
  static CollisionShape Capsule(const glm::vec3& a, const glm::vec3& b, float r);

  // No volume (a zero or negative size, or a value that is not finite): it touches nothing and
  // stays out of the broad phase and every query.
  bool Empty() const;
  Bounds bounds() const;
  void Translate(const glm::vec3& delta);
};

// True when the shapes overlap or touch. Empty shapes overlap nothing.
bool Overlaps(const CollisionShape& a, const CollisionShape& b);

// The distance along a unit direction at which the ray enters the shape, and the surface normal
// there. A ray that starts inside the shape does not hit it.
bool RayIntersect(const CollisionShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal);

}  // namespace eng

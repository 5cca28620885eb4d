#pragma once
// A body moved by the physics step. Each fixed step a non-kinematic body integrates its forces,
// gravity and drag (semi-implicit Euler: velocity first, then position from the new velocity)
// and moves its object; bodies never push each other. A kinematic body is moved only by its
// transform and ignores forces. Forces added between steps apply at the next step.
//
// Ground plane: a falling non-kinematic body whose lowest solid (non-trigger) collider point
// reaches the plane stops there: lifted back onto it, its whole velocity zeroed (the ground
// holds a body fast; it does not slide), and OnCollisionEnter reaches its object's listeners
// once per landing, with otherName and otherTag "Ground". A body without a solid collider
// falls through the plane.
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

enum class ForceMode {
  Force,           // newtons: velocity += force / mass * step
  Acceleration,    // m/s^2: velocity += force * step
  Impulse,         // N*s: velocity += force / mass
  VelocityChange,  // m/s: velocity += force
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  glm::vec3 velocity{0.0f};  // m/s, world space
  float mass = 1.0f;         // kg; values under 1e-6 count as 1e-6
  float drag = 0.0f;         // per second: each step velocity /= 1 + drag * step
  bool useGravity = true;
  bool isKinematic = false;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // Pushes the body away from position along the line from the explosion point (moved down by
  // upwardsModifier, which lifts the push) to the body's position, scaled by 1 - distance /
  // radius from the real position, so nothing at or beyond radius moves. A radius of 0 or less
  // pushes with the whole force at any distance. A body at the explosion point goes straight up.
  void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Resting on the ground plane after the last step.
  bool grounded() const { return grounded_; }

 private:
  friend class Physics;
  glm::vec3 pendingAcceleration_{0.0f};    // m/s^2, applied over the next step
  glm::vec3 pendingVelocityChange_{0.0f};  // m/s, applied at the next step
  std::size_t registryIndex_ = 0;
  float stepLowest_ = 0.0f;  // lowest solid collider point this step
  float stepLift_ = 0.0f;    // how far the ground lifted it this step
  bool simulated_ = false;   // integrated this step
  bool grounded_ = false;
};

}  // namespace eng

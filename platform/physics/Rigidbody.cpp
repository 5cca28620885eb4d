/*
 * Registers each body with physics for its lifetime and gathers forces into two pending sums,
 * accelerations and velocity changes, leaving velocity itself untouched here.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/Physics.h"
#include "platform/scene/Transform.h"

namespace eng {
namespace {
constexpr float kMinMass = 1e-6f;
}  // namespace

Rigidbody::Rigidbody() { Physics::Register(this); }

Rigidbody::~Rigidbody() { Physics::Unregister(this); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // The floor keeps a zero or negative mass from dividing by zero or reversing the push.
  const float m = std::max(mass, kMinMass);
  switch (mode) {
    case ForceMode::Force:
      pendingAcceleration_ += force / m;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      pendingVelocityChange_ += force / m;
      break;
    case ForceMode::VelocityChange:
      pendingVelocityChange_ += force;
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const glm::vec3 at = transform().position();
  float scale = 1.0f;
  if (radius > 0.0f) {
    // Distance is measured from the real explosion point, while the lowered one sets only the
    // direction: radius 10 at distance 4 scales the force by 0.6.
    const float distance = glm::length(at - position);
    if (distance >= radius) return;
    scale = 1.0f - distance / radius;
  }
  glm::vec3 away = at - (position - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float len = glm::length(away);
  away = len > 0.0f ? away / len : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(away * (force * scale), mode);
}

}  // namespace eng

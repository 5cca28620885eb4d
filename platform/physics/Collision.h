#pragma once
// A solid contact reported to a rigid body's object. The only solid contact the physics step
// reports is a body landing on the ground plane.
#include <string_view>

#include <glm/glm.hpp>

namespace eng {

class Rigidbody;

struct Collision {
  std::string_view otherName;      // "Ground" for the ground plane
  std::string_view otherTag;       // "Ground" for the ground plane
  Rigidbody* rigidbody = nullptr;  // the body that landed
  glm::vec3 point{0.0f};           // under the body, on the plane
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 impactVelocity{0.0f};  // the body's velocity just before it stopped
};

}  // namespace eng

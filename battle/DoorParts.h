#pragma once
// The saved pose of one gate piece, so a revive can put the gate back together.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Object.h"

struct DoorParts {
  eng::Handle<eng::Rigidbody> rigid;
  glm::vec3 pos{0.0f};                    // world position at start
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation at start
};

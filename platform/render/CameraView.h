#pragma once
// Where a camera looks from: a world position, a rotation (forward is +z, up +y), and a
// vertical field of view in degrees. Projects world points to viewport fractions.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;

  glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }  // unit world direction

  // Perspective projection for a viewport of width / height = aspect: x and y are viewport
  // fractions (0..1 from the top-left, y down, as Screen and Input take them), z is the
  // distance in front of the camera along its forward, in world units. A point behind the
  // camera (z <= 0) projects mirrored; check z before showing anything there.
  glm::vec3 WorldToViewport(const glm::vec3& world, float aspect) const {
    const glm::vec3 local = glm::inverse(rotation) * (world - position);
    const float depth = std::fabs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float x = local.x / (depth * tanHalf * aspect);
    const float y = local.y / (depth * tanHalf);
    return {0.5f + 0.5f * x, 0.5f - 0.5f * y, local.z};
  }
};

}  // namespace eng

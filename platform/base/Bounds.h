#pragma once
// An axis-aligned box in world space (metres), as a collider's bounds or a broad-phase entry.
#include <glm/glm.hpp>

namespace eng {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }  // half the size on each axis
  glm::vec3 size() const { return max - min; }
  // Touching faces count as intersecting.
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  // A point on a face counts as inside.
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

}  // namespace eng

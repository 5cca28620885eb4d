#pragma once
// What the front end draws for an object: a primitive shape in a colour and a material. The
// game writes it; only the front end reads it. Every shape fits the unit cube centred on the
// object's origin before its transform: a box of side 1, a sphere of diameter 1, a cylinder,
// capsule and cone 1 across and 1 high along y (the cone's tip up), a plane 1 x 1 in x-z.
// A disabled renderer is not drawn.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace eng {

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Cone, Plane };

class Renderer : public Component {
 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  glm::vec4 color{1.0f};  // RGBA, 0..1; multiplies the material's own
  // Materials by name, one per part of the mesh; the first is "the" material.
  std::vector<std::string> materials{"Default"};

  const std::string& material() const {  // empty with no material
    static const std::string none;
    return materials.empty() ? none : materials.front();
  }
  void SetMaterial(std::string name) {  // replaces the first, adding it when there is none
    if (materials.empty()) materials.emplace_back();
    materials.front() = std::move(name);
  }

  // The world box around the shape as placed by the transform (rotation and scale included).
  Bounds bounds() const {
    const glm::vec3 half = shape == PrimitiveShape::Plane ? glm::vec3(0.5f, 0.0f, 0.5f) : glm::vec3(0.5f);
    const glm::mat4 m = transform().localToWorldMatrix();
    // Each world axis of the box spans the absolute projections of the three local half-axes.
    glm::vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(glm::vec3(m[axis])) * half[axis];
    const glm::vec3 center(m[3]);
    return {center - extent, center + extent};
  }
};

}  // namespace eng

#pragma once
// The low-poly meshes of the primitive shapes, in the unit sizes of platform/render/Renderer.h:
// flat-shaded triangles (each face its own normal, pointing out), so a few facets read as a
// clean, cut look rather than a smooth one.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace eng::window {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Three vertices a triangle. Box, sphere, cylinder, capsule and cone fit the unit cube centred
// on the origin (the cone's tip at y = 0.5); the plane is 1 x 1 in x-z, facing up.
std::vector<MeshVertex> BuildMesh(PrimitiveShape shape);

}  // namespace eng::window

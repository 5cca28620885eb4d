#pragma once
// Geometry the navigation mesh is built from: a box or a plane on its object, sized in the
// object's space (so scaled, rotated and moved by its transform). A walkable source is ground
// agents stand on (a box is walkable on its top, as far as the slope allows); an obstacle is
// cut out of the mesh, with the agent radius kept clear around it, so agents walk around it.
// Every active source of the loaded scenes takes part; the mesh is rebuilt at the next
// navigation update after the set of active sources changes. A source moved or resized in
// place takes effect at the next Navigation::Build().
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

enum class NavMeshShape { Box, Plane };

class NavMeshSource : public Component {
 public:
  NavMeshShape shape = NavMeshShape::Plane;
  bool walkable = true;
  glm::vec3 size{1.0f};    // a plane lies in the object's x-z plane and uses x and z
  glm::vec3 center{0.0f};  // offset of the shape's centre in the object's space

  // The shape's triangles in world space, appended to verts (x, y, z each) and tris (three
  // indices each). Faces are wound so their normal points out of a box and up from a plane.
  void AppendTriangles(std::vector<float>& verts, std::vector<int>& tris) const;
  // The shape's corners in world space (8 for a box, 4 for a plane).
  std::vector<glm::vec3> WorldCorners() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

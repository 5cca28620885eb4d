#pragma once
// How the navigation mesh is built and how far positions are searched for on it. The defaults
// suit the battlefield (about 60 x 120 world units) and foot soldiers of radius 0.5. Lengths
// are world units, angles degrees.
#include <glm/glm.hpp>

namespace eng {

struct NavMeshSettings {
  float agentRadius = 0.5f;  // the mesh keeps this far from walls and obstacles
  float agentHeight = 2.0f;  // the clearance an agent needs under overhangs
  float maxClimb = 0.4f;     // the highest step an agent walks up
  float maxSlope = 45.0f;    // the steepest walkable surface
  float cellSize = 0.25f;    // horizontal voxel size; half the radius keeps gaps accurate
  float cellHeight = 0.1f;   // vertical voxel size
  // Half extents of the box searched for the nearest point on the mesh: destinations, placing
  // agents and teleports further than this from the mesh have no place on it.
  glm::vec3 searchExtents{10.0f, 10.0f, 10.0f};
  int maxAgents = 2048;  // the crowd's capacity
};

}  // namespace eng

#pragma once
// Recast's half of navigation: one single-tile Detour mesh built from the sources' geometry.
// Internal to platform/navigation (the navigation benchmark uses it too).
#include <memory>
#include <vector>

#include "platform/navigation/NavMeshSettings.h"

class dtNavMesh;

namespace eng {

class NavMeshSource;

struct NavMeshFree {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshFree>;

// Builds the mesh of sources (walkable ground first, obstacles cut out with the agent radius kept
// clear); polygons gets its polygon count. Null when nothing is wide enough to walk, and null
// with an error logged when a build step fails.
NavMeshPtr BuildNavMesh(const NavMeshSettings& settings, const std::vector<const NavMeshSource*>& sources,
                        int* polygons);

}  // namespace eng

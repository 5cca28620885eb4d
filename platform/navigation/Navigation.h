#pragma once
// The navigation service: one mesh built with Recast from every active NavMeshSource, Detour
// queries on it, and one DetourCrowd that steers every enabled NavMeshAgent. Each frame's
// navigation update (after tweens, on game time, so nothing moves at time scale 0):
//   rebuild the mesh if the set of active sources changed -> teleport agents whose transform
//   gameplay or a tween wrote -> one crowd step -> arrivals -> positions and facings written to
//   the transforms.
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavMeshSettings.h"

// The mesh build (Recast) is in NavMeshBuilder.cpp, the agents and the crowd step (Detour) in
// NavigationCrowd.cpp; this header is the entry point to both.

namespace eng {

class NavMeshAgent;
class NavMeshSource;

class Navigation {
 public:
  // Copied; used from the next build on. Engine::Reset restores the defaults.
  static void SetSettings(const NavMeshSettings& settings);
  // The settings the next build uses.
  static const NavMeshSettings& Settings();

  // Builds the mesh from every active source now and puts every enabled agent on it (each
  // keeps its destination). False, with no mesh, when the sources give nothing walkable or a
  // build step fails (logged as an error).
  static bool Build();
  // Whether the last build made a mesh.
  static bool HasMesh();
  // Polygons of the current mesh; 0 without one.
  static int PolygonCount();

  // The nearest point on the mesh to pos (world units) within the search extents, written to
  // nearest when it is not null; false, nearest untouched, when there is none or no mesh.
  static bool SamplePosition(const glm::vec3& pos, glm::vec3* nearest);
  // The length of the straight path between the nearest points on the mesh to from and to
  // (the end is the nearest point reachable); negative when either has no place on the mesh.
  static float PathLength(const glm::vec3& from, const glm::vec3& to);

  // The frame's navigation step, on game time (the frame loop calls it after the tweens).
  static void Update();

 private:
  friend class NavMeshAgent;
  friend class NavMeshSource;

  static void AddSource(NavMeshSource* source);
  static void RemoveSource(NavMeshSource* source);
  static void AddAgent(NavMeshAgent& agent);
  static void RemoveAgent(NavMeshAgent& agent);

  static bool SetAgentDestination(NavMeshAgent& agent, const glm::vec3& pos);
  static void ResetAgentPath(NavMeshAgent& agent);
  static bool WarpAgent(NavMeshAgent& agent, const glm::vec3& pos);
  static glm::vec3 AgentDestination(const NavMeshAgent& agent);
  static float AgentRemainingDistance(const NavMeshAgent& agent);
  static bool AgentHasPath(const NavMeshAgent& agent);
  static bool AgentPathPending(const NavMeshAgent& agent);
  static bool AgentOnMesh(const NavMeshAgent& agent);
  static glm::vec3 AgentVelocity(const NavMeshAgent& agent);

  static void JoinCrowd(NavMeshAgent& agent);
  static bool SourcesChanged();  // since the last build (or no build yet)
  static void DropMesh();
};

}  // namespace eng

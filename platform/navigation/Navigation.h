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

namespace eng {

class NavMeshAgent;
class NavMeshSource;

class Navigation {
 public:
  // Used from the next build on.
  static void SetSettings(const NavMeshSettings& settings);
  static const NavMeshSettings& Settings();

  // Builds the mesh from every active source now and puts every enabled agent on it (each
  // keeps its destination). False, with no mesh, when the sources give nothing walkable.
  static bool Build();
  static bool HasMesh();
  static int PolygonCount();

  // The nearest point on the mesh to pos within the search extents.
  static bool SamplePosition(const glm::vec3& pos, glm::vec3* nearest);
  // The length of the straight path between the nearest points on the mesh to from and to
  // (the end is the nearest point reachable); negative when either has no place on the mesh.
  static float PathLength(const glm::vec3& from, const glm::vec3& to);

  // The frame's navigation step.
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
  static void DropMesh();
};

}  // namespace eng

#pragma once
// A unit that walks the navigation mesh, steered by the crowd with avoidance of the others.
// Navigation owns the position of an enabled agent: each navigation update it moves the agent
// and writes the position (and, while moving, the facing) to the transform. When gameplay or a
// tween writes the transform instead, the agent is teleported there first (to the nearest point
// on the mesh) and stays exactly there for that frame, so an agent whose position is rewritten
// every frame is held in place however hard the others push. A disabled agent leaves the crowd
// and keeps its place; enabled again, it rejoins at its current position and carries on to its
// destination. Agents heading for the same end queue behind those standing at it (see
// docs/engine.md, Navigation).
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // units per second
  float acceleration = 8.0f;      // units per second squared
  float stoppingDistance = 0.0f;  // arrives this far (along the path) from the destination
  float angularSpeed = 120.0f;    // degrees per second of turning to face along the velocity
  bool isStopped = false;         // keeps the path but stands still where it is

  // Heads for the nearest point on the mesh to pos (and, when that is cut off, the nearest
  // point it can reach). False when no mesh lies within the search extents of pos; the agent
  // then keeps its current path. Before the mesh is built the request is kept for it.
  bool SetDestination(const glm::vec3& pos);
  // Drops the destination; the agent stops where it is.
  void ResetPath();
  // Teleports to the nearest point on the mesh to pos and replans from there; false when pos
  // has no place on the mesh (the transform is moved all the same).
  bool Warp(const glm::vec3& pos);

  // The destination as projected onto the mesh (as requested until the mesh exists).
  glm::vec3 destination() const;
  // Along the straight path through the planned corridor; while the path is still pending,
  // the straight line to the destination. 0 only once arrived (or without a destination).
  // Computed once a frame however often it is read.
  float remainingDistance() const;
  bool hasPath() const;      // a planned path to the destination is held (arrived included)
  bool pathPending() const;  // a destination is held and its path is not planned yet
  bool isOnNavMesh() const;
  glm::vec3 velocity() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Navigation;

  glm::vec3 destination_{0.0f};  // as requested
  bool hasDestination_ = false;
  bool arrived_ = false;
  int crowdIndex_ = -1;          // the crowd's slot, -1 while not in the crowd
  int registryIndex_ = -1;       // place in Navigation's list of enabled agents
  glm::vec3 lastWritten_{0.0f};  // the transform position navigation last left
};

}  // namespace eng

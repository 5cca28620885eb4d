/*
 * Forwards every path request and query to Navigation, passing the agent itself, so the methods
 * here keep no path state of their own. Enabling the component adds it to Navigation; disabling or
 * destroying it takes it out again.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/Navigation.h"

namespace eng {

bool NavMeshAgent::SetDestination(const glm::vec3& pos) {
  return Navigation::SetAgentDestination(*this, pos);
}
void NavMeshAgent::ResetPath() { Navigation::ResetAgentPath(*this); }
bool NavMeshAgent::Warp(const glm::vec3& pos) { return Navigation::WarpAgent(*this, pos); }

glm::vec3 NavMeshAgent::destination() const { return Navigation::AgentDestination(*this); }
float NavMeshAgent::remainingDistance() const { return Navigation::AgentRemainingDistance(*this); }
bool NavMeshAgent::hasPath() const { return Navigation::AgentHasPath(*this); }
bool NavMeshAgent::pathPending() const { return Navigation::AgentPathPending(*this); }
bool NavMeshAgent::isOnNavMesh() const { return Navigation::AgentOnMesh(*this); }
glm::vec3 NavMeshAgent::velocity() const { return Navigation::AgentVelocity(*this); }

void NavMeshAgent::OnEnable() { Navigation::AddAgent(*this); }
void NavMeshAgent::OnDisable() { Navigation::RemoveAgent(*this); }
// An agent that is disabled and later destroyed reaches RemoveAgent from both hooks, so that call
// has to accept an agent already removed.
void NavMeshAgent::OnDestroy() { Navigation::RemoveAgent(*this); }

}  // namespace eng

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationCrowd.h"
#include "platform/navigation/NavigationState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng {
namespace nav {
namespace {

constexpr float kArriveDistance = 0.05f;  // closer than this to its path's end an agent has arrived
constexpr float kMovingSpeed = 0.01f;     // slower than this an agent keeps its facing
// Agents see neighbours and walls this many radii away. Detour's proximity grid gives each agent
// only the first 32 agents it finds in the grid cells its range covers, in cell order rather than
// by distance: in a formation 1.1 diameters apart, 8 radii covers some 50, the nearest can be
// among those dropped and units walk into each other. 4 radii stays under 32 (the navigation
// benchmark's neighbour-range table) and still sees a neighbour a diameter before touching it.
constexpr float kQueryRangeRadii = 4.0f;
constexpr float kPathOptimizationRadii = 30.0f;
// The last stretch to a path's end (the crowd's slow-down radius) is walked without avoidance:
// avoidance keeps an agent a radius off the mesh's edge, so an end on the edge (an off-mesh
// destination projected onto it) would never be reached. Overlaps are still pushed apart.
constexpr float kFinalApproachRadii = 2.0f;
// Agents heading for the same end (destinations within kSameEndRadii) queue: one that comes within
// kQueueContactDiameters of another standing nearer that end, in the cone ahead of it, waits at
// rest until that one moves or leaves, so a crowd converging on one point gathers round and behind
// it instead of pushing into it. The contact distance is under the 1.1 diameters of a formation:
// a file behind a waiting one stops only as it closes up.
constexpr float kSameEndRadii = 1.0f;
constexpr float kQueueContactDiameters = 1.05f;
constexpr float kQueueConeCos = 0.7f;  // about 45 degrees either side of its way

}  // namespace

bool InitCrowd(dtCrowd& crowd, const NavMeshSettings& st, dtNavMesh* mesh) {
  if (!crowd.init(st.maxAgents, st.agentRadius, mesh)) return false;
  // Large crowds: the cheapest adaptive sampling (one refinement over 5 directions, 2 rings).
  dtObstacleAvoidanceParams avoid = *crowd.getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  crowd.setObstacleAvoidanceParams(0, &avoid);
  return true;
}

dtCrowdAgentParams AgentParams(const NavMeshSettings& st, float speed, float acceleration) {
  dtCrowdAgentParams p{};
  p.radius = st.agentRadius;
  p.height = st.agentHeight;
  p.maxAcceleration = std::max(acceleration, 0.0f);
  p.maxSpeed = std::max(speed, 0.0f);
  p.collisionQueryRange = st.agentRadius * kQueryRangeRadii;
  p.pathOptimizationRange = st.agentRadius * kPathOptimizationRadii;
  p.separationWeight = 0.0f;
  p.updateFlags = kSteering;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = nullptr;
  return p;
}

}  // namespace nav

using namespace nav;

namespace {

void Halt(dtCrowdAgent* ag) {
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  ag->desiredSpeed = 0.0f;
}

bool HasMoveTarget(const dtCrowdAgent* ag) {
  return ag->targetRef && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
         ag->targetState != DT_CROWDAGENT_TARGET_FAILED && ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Moves a crowd agent to the nearest point on the mesh, at rest. A short move on the same
// surface slides its corridor there and keeps its path; a longer one starts a new corridor and
// replans to its target.
bool Place(int idx, const glm::vec3& pos) {
  State& s = S();
  dtCrowdAgent* ag = s.crowd->getEditableAgent(idx);
  s.slots[static_cast<std::size_t>(idx)].remainingStep = 0;
  Halt(ag);
  float p[3], nearest[3];
  ToArray(pos, p);
  dtPolyRef ref = 0;
  if (!Project(pos, &ref, nearest)) {
    ag->corridor.reset(0, p);
    ag->boundary.reset();
    dtVcopy(ag->npos, p);
    ag->ncorners = 0;
    ag->state = DT_CROWDAGENT_STATE_INVALID;
    return false;
  }
  const float radius = ag->params.radius;
  if (ag->state == DT_CROWDAGENT_STATE_WALKING && dtVdist2DSqr(ag->npos, nearest) < radius * radius &&
      std::fabs(ag->npos[1] - nearest[1]) < ag->params.height) {
    ag->corridor.movePosition(nearest, s.query.get(), &s.filter);
    if (dtVdist2DSqr(ag->corridor.getPos(), nearest) < 1e-8f) {
      dtVcopy(ag->npos, ag->corridor.getPos());
      return true;
    }
  }
  ag->corridor.reset(ref, nearest);
  ag->boundary.reset();
  dtVcopy(ag->npos, nearest);
  ag->ncorners = 0;
  ag->topologyOptTime = 0.0f;
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  if (HasMoveTarget(ag)) s.crowd->requestMoveTarget(idx, ag->targetRef, ag->targetPos);
  return true;
}

// The length of the straight path through the agent's corridor to its end; negative when
// there is none.
float CorridorLength(const dtCrowdAgent* ag) {
  State& s = S();
  float* pts = s.straightPoints.data();
  int n = 0;
  const dtStatus status = s.query->findStraightPath(ag->npos, ag->corridor.getTarget(),
                                                    ag->corridor.getPath(), ag->corridor.getPathCount(), pts,
                                                    nullptr, nullptr, &n, kMaxStraightPoints, 0);
  if (dtStatusFailed(status) || n == 0) return -1.0f;
  float length = dtVdist(ag->npos, pts);
  for (const float* p = pts + 3; p < pts + 3 * static_cast<std::ptrdiff_t>(n); p += 3)
    length += dtVdist(p - 3, p);
  return length;
}

// CorridorLength of crowd agent idx, computed at most once per crowd step: read many times a
// frame, it costs one straight-path query.
float RemainingAlongCorridor(int idx) {
  State& s = S();
  Slot& slot = s.slots[static_cast<std::size_t>(idx)];
  if (slot.remainingStep != s.step) {
    slot.remaining = CorridorLength(s.crowd->getAgent(idx));
    slot.remainingStep = s.step;
  }
  return slot.remaining;
}

// Whether a neighbour standing at or queued for the same end as idx's is in contact with it and
// nearer that end.
bool BlockedAhead(dtCrowd& crowd, int idx) {
  const State& s = S();
  const dtCrowdAgent* ag = crowd.getAgent(idx);
  const Slot& slot = s.slots[static_cast<std::size_t>(idx)];
  const float radius = ag->params.radius;
  const float reach = kQueueContactDiameters * 2.0f * radius;
  const float sameEnd = kSameEndRadii * radius;
  const float mine = dtVdist2DSqr(ag->npos, slot.target);
  for (int n = 0; n < ag->nneis; ++n) {
    const int other = ag->neis[n].idx;  // found by the last step: it may have left the crowd since
    const Slot& them = s.slots[static_cast<std::size_t>(other)];
    const dtCrowdAgent* oa = crowd.getAgent(other);
    if (!oa->active || !them.blocks || !them.heading) continue;
    if (dtVdist2DSqr(them.target, slot.target) > sameEnd * sameEnd) continue;
    if (dtVdist2DSqr(ag->npos, oa->npos) > reach * reach) continue;
    if (dtVdist2DSqr(oa->npos, slot.target) >= mine) continue;
    // In the way: within the cone ahead along the path, so one standing to the side is walked
    // past and the crowd fills in round the end.
    float toThem[3], ahead[3];
    dtVsub(toThem, oa->npos, ag->npos);
    dtVsub(ahead, ag->ncorners > 0 ? ag->cornerVerts : slot.target, ag->npos);
    toThem[1] = ahead[1] = 0.0f;
    const float along = dtVdot2D(toThem, ahead);
    if (along > 0.0f && along * along > kQueueConeCos * kQueueConeCos * dtVlenSqr(toThem) * dtVlenSqr(ahead))
      return true;
  }
  return false;
}

// An agent's indices are only trusted while the registry still holds it there: statics reset
// on their own leave a live agent with stale ones.
bool Registered(const NavMeshAgent& agent, int registryIndex) {
  const auto& list = S().agents;
  return registryIndex >= 0 && static_cast<std::size_t>(registryIndex) < list.size() &&
         list[static_cast<std::size_t>(registryIndex)] == &agent;
}

}  // namespace

void Navigation::AddAgent(NavMeshAgent& agent) {
  State& s = S();
  if (Registered(agent, agent.registryIndex_)) return;
  agent.crowdIndex_ = -1;
  agent.registryIndex_ = static_cast<int>(s.agents.size());
  s.agents.push_back(&agent);
  JoinCrowd(agent);
}

void Navigation::RemoveAgent(NavMeshAgent& agent) {
  State& s = S();
  if (!Registered(agent, agent.registryIndex_)) {
    agent.crowdIndex_ = agent.registryIndex_ = -1;
    return;
  }
  if (agent.crowdIndex_ >= 0 && s.crowd) s.crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  const auto at = static_cast<std::size_t>(agent.registryIndex_);
  s.agents[at] = s.agents.back();
  s.agents[at]->registryIndex_ = agent.registryIndex_;
  s.agents.pop_back();
  agent.registryIndex_ = -1;
}

void Navigation::JoinCrowd(NavMeshAgent& agent) {
  State& s = S();
  if (!s.crowd || !agent.Alive() || agent.crowdIndex_ >= 0) return;
  const dtCrowdAgentParams params = AgentParams(s.settings, agent.speed, agent.acceleration);
  Transform& t = agent.transform();
  const glm::vec3 pos = t.position();
  float p[3];
  ToArray(pos, p);
  const int idx = s.crowd->addAgent(p, &params);
  if (idx < 0) {
    log::Warning("The crowd is full (" + std::to_string(s.settings.maxAgents) +
                 " agents): " + agent.gameObject()->name + " stays off the navigation mesh");
    return;
  }
  agent.crowdIndex_ = idx;
  Slot& slot = s.slots[static_cast<std::size_t>(idx)];
  slot = Slot{};
  slot.speed = params.maxSpeed;
  slot.acceleration = agent.acceleration;
  Place(idx, pos);
  agent.lastWritten_ = pos;  // it stands where its transform says: no teleport due
  t.positionWritten = false;
  if (agent.hasDestination_) {
    agent.arrived_ = false;
    dtPolyRef ref = 0;
    if (Project(agent.destination_, &ref, slot.target)) {
      slot.targetRef = ref;
      s.crowd->requestMoveTarget(idx, ref, slot.target);
    } else {
      agent.hasDestination_ = false;
    }
  }
}

bool Navigation::SetAgentDestination(NavMeshAgent& agent, const glm::vec3& pos) {
  State& s = S();
  dtPolyRef ref = 0;
  float target[3] = {pos.x, pos.y, pos.z};
  if (s.mesh && !Project(pos, &ref, target)) return false;
  agent.destination_ = pos;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  if (agent.crowdIndex_ >= 0) {
    Slot& slot = s.slots[static_cast<std::size_t>(agent.crowdIndex_)];
    slot.targetRef = ref;
    dtVcopy(slot.target, target);
    s.crowd->requestMoveTarget(agent.crowdIndex_, ref, target);
  }
  return true;
}

void Navigation::ResetAgentPath(NavMeshAgent& agent) {
  State& s = S();
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  if (agent.crowdIndex_ < 0) return;
  s.crowd->resetMoveTarget(agent.crowdIndex_);
  Halt(s.crowd->getEditableAgent(agent.crowdIndex_));
}

bool Navigation::WarpAgent(NavMeshAgent& agent, const glm::vec3& pos) {
  State& s = S();
  bool placed = false;
  glm::vec3 where = pos;
  if (agent.crowdIndex_ >= 0) {
    placed = Place(agent.crowdIndex_, pos);
    if (placed) where = ToVec(s.crowd->getAgent(agent.crowdIndex_)->npos);
  } else if (s.mesh) {
    dtPolyRef ref = 0;
    float nearest[3];
    placed = Project(pos, &ref, nearest);
    if (placed) where = ToVec(nearest);
  }
  Transform& t = agent.transform();
  t.SetPosition(where);
  agent.lastWritten_ = t.position();
  t.positionWritten = false;
  if (placed && agent.hasDestination_ && agent.crowdIndex_ >= 0) {
    const Slot& slot = s.slots[static_cast<std::size_t>(agent.crowdIndex_)];
    agent.arrived_ = false;
    s.crowd->requestMoveTarget(agent.crowdIndex_, slot.targetRef, slot.target);
  }
  return placed;
}

glm::vec3 Navigation::AgentDestination(const NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0 || !agent.hasDestination_) return agent.destination_;
  return ToVec(S().slots[static_cast<std::size_t>(agent.crowdIndex_)].target);
}

float Navigation::AgentRemainingDistance(const NavMeshAgent& agent) {
  State& s = S();
  if (!agent.hasDestination_) return 0.0f;
  if (agent.crowdIndex_ < 0) return glm::distance(agent.transform().position(), agent.destination_);
  const dtCrowdAgent* ag = s.crowd->getAgent(agent.crowdIndex_);
  const Slot& slot = s.slots[static_cast<std::size_t>(agent.crowdIndex_)];
  if (agent.arrived_) return dtVdist(ag->npos, slot.pathEnd);
  if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    const float length = RemainingAlongCorridor(agent.crowdIndex_);
    if (length >= 0.0f) return length;
  }
  // Not planned yet: as the crow flies.
  return dtVdist(ag->npos, slot.target);
}

bool Navigation::AgentHasPath(const NavMeshAgent& agent) {
  if (!agent.hasDestination_ || agent.crowdIndex_ < 0) return false;
  return agent.arrived_ || S().crowd->getAgent(agent.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool Navigation::AgentPathPending(const NavMeshAgent& agent) {
  if (!agent.hasDestination_ || agent.arrived_) return false;
  if (agent.crowdIndex_ < 0) return true;
  const unsigned char state = S().crowd->getAgent(agent.crowdIndex_)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool Navigation::AgentOnMesh(const NavMeshAgent& agent) {
  return agent.crowdIndex_ >= 0 &&
         S().crowd->getAgent(agent.crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

glm::vec3 Navigation::AgentVelocity(const NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0) return glm::vec3(0.0f);
  return ToVec(S().crowd->getAgent(agent.crowdIndex_)->vel);
}

void Navigation::Update() {
  State& s = S();
  if (SourcesChanged()) Build();
  if (!s.crowd) return;
  dtCrowd& crowd = *s.crowd;

  // Gameplay and tweens first: an agent whose transform moved since navigation last wrote it
  // is teleported there and held there through this step.
  for (NavMeshAgent* agent : s.agents) {
    const int idx = agent->crowdIndex_;
    if (idx < 0 || !agent->Alive()) continue;
    Slot& slot = s.slots[static_cast<std::size_t>(idx)];
    dtCrowdAgent* ag = crowd.getEditableAgent(idx);
    if (slot.acceleration != agent->acceleration) {
      slot.acceleration = agent->acceleration;
      ag->params.maxAcceleration = std::max(agent->acceleration, 0.0f);
    }
    const int last = ag->ncorners - 1;
    const bool finalApproach =
        last >= 0 && (ag->cornerFlags[last] & DT_STRAIGHTPATH_END) &&
        dtVdist2DSqr(ag->npos, ag->cornerVerts + 3 * static_cast<std::ptrdiff_t>(last)) <
            dtSqr(kFinalApproachRadii * ag->params.radius);
    ag->params.updateFlags =
        finalApproach ? static_cast<unsigned char>(kSteering & ~DT_CROWD_OBSTACLE_AVOIDANCE) : kSteering;
    Transform& t = agent->transform();
    const glm::vec3 pos = t.position();
    const bool written = t.positionWritten || pos != agent->lastWritten_;
    t.positionWritten = false;
    slot.pinned = written || agent->isStopped;
    if (written) {
      Place(idx, pos);
      agent->lastWritten_ = pos;
    }
    if (slot.pinned) dtVcopy(slot.pin, ag->npos);

    slot.heading = agent->hasDestination_;
    const bool waiting = !slot.pinned && agent->hasDestination_ && !agent->arrived_ &&
                         ag->targetState == DT_CROWDAGENT_TARGET_VALID && BlockedAhead(crowd, idx);
    if (waiting && !slot.waiting) Halt(ag);
    slot.waiting = waiting;
    slot.blocks = agent->arrived_ || slot.pinned || waiting || finalApproach;
    const float speed = waiting ? 0.0f : std::max(agent->speed, 0.0f);
    if (slot.speed != speed) {
      slot.speed = speed;
      ag->params.maxSpeed = speed;
    }
  }

  const float dt = Time::deltaTime();
  if (dt <= 0.0f) return;
  crowd.update(dt, nullptr);
  ++s.step;

  for (NavMeshAgent* agent : s.agents) {
    const int idx = agent->crowdIndex_;
    if (idx < 0 || !agent->Alive()) continue;
    Slot& slot = s.slots[static_cast<std::size_t>(idx)];
    dtCrowdAgent* ag = crowd.getEditableAgent(idx);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    if (slot.pinned) {
      // Pushed or steered during the step: back to exactly where it was held, at rest.
      ag->corridor.movePosition(slot.pin, s.query.get(), &s.filter);
      dtPolyRef pinRef = 0;
      float nearest[3];
      if (dtVdist2DSqr(ag->corridor.getPos(), slot.pin) > 1e-8f &&
          Project(ToVec(slot.pin), &pinRef, nearest)) {
        ag->corridor.reset(pinRef, slot.pin);
        ag->boundary.reset();
        if (HasMoveTarget(ag)) crowd.requestMoveTarget(idx, ag->targetRef, ag->targetPos);
      }
      dtVcopy(ag->npos, slot.pin);
      Halt(ag);
      continue;
    }

    if (agent->hasDestination_ && !agent->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        (ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))) {
      // A path is never shorter than the straight line to its end: only agents that close need
      // the path's length.
      const float within = std::max(agent->stoppingDistance, kArriveDistance);
      const bool close = dtVdistSqr(ag->npos, ag->corridor.getTarget()) <= within * within;
      const float left = close ? RemainingAlongCorridor(idx) : -1.0f;
      if (left >= 0.0f && left <= within) {
        dtVcopy(slot.pathEnd, ag->corridor.getTarget());
        if (agent->stoppingDistance <= kArriveDistance) {
          ag->corridor.movePosition(slot.pathEnd, s.query.get(), &s.filter);
          dtVcopy(ag->npos, ag->corridor.getPos());
        }
        crowd.resetMoveTarget(idx);
        Halt(ag);
        agent->arrived_ = true;
      }
    }

    Transform& t = agent->transform();
    t.SetPosition(ToVec(ag->npos));
    const float vx = ag->vel[0], vz = ag->vel[2];
    if (vx * vx + vz * vz > kMovingSpeed * kMovingSpeed && agent->angularSpeed > 0.0f) {
      const glm::vec3 forward = t.forward();
      const float current = glm::degrees(std::atan2(forward.x, forward.z));
      const float wanted = glm::degrees(std::atan2(vx, vz));
      float turn = std::remainder(wanted - current, 360.0f);
      const float step = agent->angularSpeed * dt;
      turn = std::clamp(turn, -step, step);
      t.SetRotation(glm::angleAxis(glm::radians(current + turn), glm::vec3(0, 1, 0)));
    }
    agent->lastWritten_ = t.position();
    t.positionWritten = false;
  }
}

}  // namespace eng

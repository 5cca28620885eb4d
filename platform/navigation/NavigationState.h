#pragma once
// What the navigation service keeps between calls, shared by its mesh half (Navigation.cpp) and
// its crowd half (NavigationCrowd.cpp). Internal to platform/navigation.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/scene/Object.h"

namespace eng {

class NavMeshAgent;
class NavMeshSource;

namespace nav {

constexpr int kMaxPathPolys = 256;  // as long as the crowd's corridors
constexpr int kMaxStraightPoints = kMaxPathPolys + 2;

struct QueryFree {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdFree {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// What navigation keeps per crowd slot beside the crowd's own agent.
struct Slot {
  dtPolyRef targetRef = 0;
  float target[3] = {0, 0, 0};   // the destination projected onto the mesh
  float pathEnd[3] = {0, 0, 0};  // where the agent arrived
  bool pinned = false;           // put back at pin after this update's crowd step
  float pin[3] = {0, 0, 0};
  float speed = 0.0f;  // the crowd parameters last applied (speed 0 while waiting)
  float acceleration = 0.0f;
  bool heading = false;             // has a destination: target is its end
  bool waiting = false;             // queued behind others standing at its end, at rest, still heading there
  float remaining = 0.0f;           // the corridor's length, computed after crowd step remainingStep
  std::uint64_t remainingStep = 0;  // 0: not computed since the agent last moved or replanned
  // Arrived, held, waiting or on its last stretch: others heading for the same end queue behind it.
  bool blocks = false;
};

struct State {
  NavMeshSettings settings;
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
  dtQueryFilter filter;
  int polyCount = 0;
  std::vector<Slot> slots;              // by crowd index
  std::vector<NavMeshSource*> sources;  // enabled, in enable order
  std::vector<NavMeshAgent*> agents;    // enabled, by registry index
  std::vector<ObjectRef> builtFrom;     // the sources of the last build, sorted
  bool built = false;                   // a build has run since the last reset
  std::uint64_t step = 1;               // crowd steps since the last reset, from 1
  std::vector<ObjectRef> sourceScratch;
  std::vector<float> straightPoints = std::vector<float>(3 * static_cast<std::size_t>(kMaxStraightPoints));
};

State& S();

inline void ToArray(const glm::vec3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// The nearest polygon to pos within the search extents and the nearest point on it; false (ref
// 0) when there is none or no mesh.
bool Project(const glm::vec3& pos, dtPolyRef* ref, float* nearest);

}  // namespace nav
}  // namespace eng

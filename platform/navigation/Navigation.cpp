#include "platform/navigation/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng {
namespace {

constexpr unsigned short kWalkFlag = 1;  // every walkable polygon; the default filter takes it
constexpr int kQueryNodes = 2048;        // search nodes of our own queries
constexpr int kMaxPathPolys = 256;       // as long as the crowd's corridors
constexpr int kMaxStraightPoints = kMaxPathPolys + 2;
constexpr float kArriveDistance = 0.05f;  // closer than this to its path's end an agent has arrived
constexpr float kMovingSpeed = 0.01f;     // slower than this an agent keeps its facing
// Agents see neighbours and walls this many radii away. Wider costs more in dense formations
// (the crowd keeps only the 6 nearest anyway); narrower makes avoidance start late.
constexpr float kQueryRangeRadii = 8.0f;
constexpr float kPathOptimizationRadii = 30.0f;
// The last stretch to a path's end (the crowd's slow-down radius) is walked without avoidance:
// avoidance keeps an agent a radius off the mesh's edge, so an end on the edge (an off-mesh
// destination projected onto it) would never be reached. Overlaps are still pushed apart.
constexpr float kFinalApproachRadii = 2.0f;
constexpr unsigned char kSteering =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

struct MeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// What navigation keeps per crowd slot beside the crowd's own agent.
struct Slot {
  dtPolyRef targetRef = 0;
  float target[3] = {0, 0, 0};   // the destination projected onto the mesh
  float pathEnd[3] = {0, 0, 0};  // where the agent arrived
  bool pinned = false;           // put back at pin after this update's crowd step
  float pin[3] = {0, 0, 0};
  float speed = 0.0f;  // the crowd parameters last applied
  float acceleration = 0.0f;
};

struct State {
  NavMeshSettings settings;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  dtQueryFilter filter;
  int polyCount = 0;
  std::vector<Slot> slots;              // by crowd index
  std::vector<NavMeshSource*> sources;  // enabled, in enable order
  std::vector<NavMeshAgent*> agents;    // enabled, by registry index
  std::vector<ObjectRef> builtFrom;     // the sources of the last build, sorted
  bool built = false;                   // a build has run since the last reset
  std::vector<ObjectRef> sourceScratch;
  std::vector<float> straightPoints = std::vector<float>(3 * kMaxStraightPoints);
};

State& S() {
  static State s;
  return s;
}

void ResetState() {
  State& s = S();
  s.crowd.reset();  // the crowd and the queries point into the mesh: free them first
  s.query.reset();
  s.mesh.reset();
  s = State{};
}

ResetHook g_resetHook{ResetState};

void ToArray(const glm::vec3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

bool Project(const glm::vec3& pos, dtPolyRef* ref, float* nearest) {
  State& s = S();
  *ref = 0;
  if (!s.query) return false;
  float p[3], ext[3];
  ToArray(pos, p);
  ToArray(s.settings.searchExtents, ext);
  s.query->findNearestPoly(p, ext, &s.filter, ref, nearest);
  return *ref != 0;
}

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
  for (int i = 1; i < n; ++i) length += dtVdist(&pts[3 * (i - 1)], &pts[3 * i]);
  return length;
}

dtCrowdAgentParams MakeParams(const NavMeshAgent& agent) {
  const NavMeshSettings& st = S().settings;
  dtCrowdAgentParams p{};
  p.radius = st.agentRadius;
  p.height = st.agentHeight;
  p.maxAcceleration = std::max(agent.acceleration, 0.0f);
  p.maxSpeed = std::max(agent.speed, 0.0f);
  p.collisionQueryRange = st.agentRadius * kQueryRangeRadii;
  p.pathOptimizationRange = st.agentRadius * kPathOptimizationRadii;
  p.separationWeight = 0.0f;
  p.updateFlags = kSteering;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = nullptr;
  return p;
}

bool LiveSource(const NavMeshSource* source) { return source->Alive() && source->isActiveAndEnabled(); }

void CollectSources(std::vector<ObjectRef>& out) {
  out.clear();
  for (const NavMeshSource* source : S().sources)
    if (LiveSource(source)) out.push_back(source->Ref());
  std::sort(out.begin(), out.end(), [](const ObjectRef& a, const ObjectRef& b) {
    return a.slot != b.slot ? a.slot < b.slot : a.gen < b.gen;
  });
}

// Recast's messages go to the engine log; its timers stay off (no wall clock).
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string text = "Navigation mesh build: " + std::string(msg, static_cast<std::size_t>(len));
    if (category == RC_LOG_ERROR) log::Error(text);
    if (category == RC_LOG_WARNING) log::Warning(text);
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// An obstacle's outline on the ground (convex, x-z) and its height range.
struct Footprint {
  std::vector<float> outline;  // x, y, z each
  float minY = 0.0f;
  float maxY = 0.0f;
};

float Cross2D(const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

Footprint MakeFootprint(std::vector<glm::vec3> corners) {
  Footprint f;
  f.minY = f.maxY = corners.front().y;
  for (const glm::vec3& c : corners) {
    f.minY = std::min(f.minY, c.y);
    f.maxY = std::max(f.maxY, c.y);
  }
  // Convex hull in x-z (monotone chain).
  std::sort(corners.begin(), corners.end(),
            [](const glm::vec3& a, const glm::vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  std::vector<glm::vec3> hull(2 * corners.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    while (k >= 2 && Cross2D(hull[k - 2], hull[k - 1], corners[i]) <= 0.0f) --k;
    hull[k++] = corners[i];
  }
  for (std::size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross2D(hull[k - 2], hull[k - 1], corners[i]) <= 0.0f) --k;
    hull[k++] = corners[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  for (const glm::vec3& h : hull) f.outline.insert(f.outline.end(), {h.x, f.minY, h.z});
  return f;
}

}  // namespace

void Navigation::SetSettings(const NavMeshSettings& settings) { S().settings = settings; }
const NavMeshSettings& Navigation::Settings() { return S().settings; }
bool Navigation::HasMesh() { return S().mesh != nullptr; }
int Navigation::PolygonCount() { return S().polyCount; }

void Navigation::DropMesh() {
  State& s = S();
  for (NavMeshAgent* agent : s.agents) agent->crowdIndex_ = -1;  // the crowd goes with the mesh
  s.crowd.reset();
  s.query.reset();
  s.mesh.reset();
  s.slots.clear();
  s.polyCount = 0;
}

bool Navigation::Build() {
  State& s = S();
  const NavMeshSettings& st = s.settings;
  CollectSources(s.builtFrom);
  s.built = true;
  DropMesh();

  // Walkable geometry first, obstacles after: where spans merge, the later obstacle's top wins.
  std::vector<float> walkVerts, blockVerts;
  std::vector<int> walkTris, blockTris;
  std::vector<Footprint> footprints;
  for (const NavMeshSource* source : s.sources) {
    if (!LiveSource(source)) continue;
    if (source->walkable) {
      source->AppendTriangles(walkVerts, walkTris);
    } else {
      source->AppendTriangles(blockVerts, blockTris);
      footprints.push_back(MakeFootprint(source->WorldCorners()));
    }
  }
  if (walkTris.empty()) return false;

  const int walkVertCount = static_cast<int>(walkVerts.size() / 3);
  const int walkTriCount = static_cast<int>(walkTris.size() / 3);
  const int blockVertCount = static_cast<int>(blockVerts.size() / 3);
  const int blockTriCount = static_cast<int>(blockTris.size() / 3);

  rcConfig cfg{};
  cfg.cs = st.cellSize;
  cfg.ch = st.cellHeight;
  cfg.walkableSlopeAngle = st.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(st.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;  // cells; smaller islands are dropped
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(walkVerts.data(), walkVertCount, cfg.bmin, cfg.bmax);
  if (blockVertCount > 0) {
    float bmin[3], bmax[3];
    rcCalcBounds(blockVerts.data(), blockVertCount, bmin, bmax);
    rcVmin(cfg.bmin, bmin);
    rcVmax(cfg.bmax, bmax);
  }
  cfg.bmax[1] += st.agentHeight;  // room above the highest surface for its clearance
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  BuildContext ctx;
  auto fail = [](const char* step) {
    log::Error(std::string("Navigation mesh build failed: ") + step);
    return false;
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");
  std::vector<unsigned char> walkAreas(static_cast<std::size_t>(walkTriCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, walkVerts.data(), walkVertCount, walkTris.data(),
                          walkTriCount, walkAreas.data());
  if (!rcRasterizeTriangles(&ctx, walkVerts.data(), walkVertCount, walkTris.data(), walkAreas.data(),
                            walkTriCount, *solid, cfg.walkableClimb))
    return fail("rasterising the ground");
  if (blockTriCount > 0) {
    std::vector<unsigned char> blockAreas(static_cast<std::size_t>(blockTriCount), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&ctx, blockVerts.data(), blockVertCount, blockTris.data(), blockAreas.data(),
                              blockTriCount, *solid, cfg.walkableClimb))
      return fail("rasterising the obstacles");
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return fail("compact heightfield");
  solid.reset();
  // An obstacle also clears the ground its outline covers, down to an agent's height below
  // it, so a thin or low one (lower than a step) is not walked over. Before the erosion, so the
  // radius is kept clear around it too.
  for (const Footprint& f : footprints)
    if (f.outline.size() >= 9)
      rcMarkConvexPolyArea(&ctx, f.outline.data(), static_cast<int>(f.outline.size() / 3),
                           f.minY - st.agentHeight, f.maxY + cfg.ch, RC_NULL_AREA, *compact);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return fail("erosion");
  if (!rcBuildDistanceField(&ctx, *compact)) return fail("distance field");
  if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

  std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("contours");
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("polygons");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail("detail mesh");
  if (poly->npolys == 0) return false;  // nothing wide enough for an agent
  // One tile holds at most 65,534 vertices (16-bit indices); the battlefield needs a few hundred.
  if (poly->nverts >= 0xffff) return fail("too many vertices for one tile; make the cells larger");
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // Recast puts a surface on the voxel boundary above it. Lowered by one voxel, the mesh reads
  // ground on a boundary (the lowest ground always is) at its true height, and any other within
  // a voxel below it.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= cfg.ch;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = st.agentHeight;
  params.walkableRadius = st.agentRadius;
  params.walkableClimb = st.maxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("Detour tile data");

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return fail("Detour mesh");
  }
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("Detour mesh");
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return fail("Detour query");
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(st.maxAgents, st.agentRadius, mesh.get())) return fail("crowd");
  // Large crowds: the cheapest adaptive sampling (one refinement over 5 directions, 2 rings).
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoid);

  s.mesh = std::move(mesh);
  s.query = std::move(query);
  s.crowd = std::move(crowd);
  s.polyCount = poly->npolys;
  s.slots.assign(static_cast<std::size_t>(st.maxAgents), Slot{});
  for (NavMeshAgent* agent : s.agents) JoinCrowd(*agent);
  return true;
}

bool Navigation::SamplePosition(const glm::vec3& pos, glm::vec3* nearest) {
  dtPolyRef ref = 0;
  float p[3];
  if (!Project(pos, &ref, p)) return false;
  if (nearest) *nearest = ToVec(p);
  return true;
}

float Navigation::PathLength(const glm::vec3& from, const glm::vec3& to) {
  State& s = S();
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (!Project(from, &startRef, start) || !Project(to, &endRef, end)) return -1.0f;
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  s.query->findPath(startRef, endRef, start, end, &s.filter, path, &count, kMaxPathPolys);
  if (count == 0) return -1.0f;
  if (path[count - 1] != endRef) {  // cut off: the nearest point it reaches
    float reached[3];
    s.query->closestPointOnPoly(path[count - 1], end, reached, nullptr);
    dtVcopy(end, reached);
  }
  float* pts = s.straightPoints.data();
  int n = 0;
  s.query->findStraightPath(start, end, path, count, pts, nullptr, nullptr, &n, kMaxStraightPoints, 0);
  float length = 0.0f;
  for (int i = 1; i < n; ++i) length += dtVdist(&pts[3 * (i - 1)], &pts[3 * i]);
  return length;
}

void Navigation::AddSource(NavMeshSource* source) {
  auto& list = S().sources;
  if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void Navigation::RemoveSource(NavMeshSource* source) {
  auto& list = S().sources;
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

namespace {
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
  const dtCrowdAgentParams params = MakeParams(agent);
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
  slot.speed = agent.speed;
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
  float target[3];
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
    const float length = CorridorLength(ag);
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
  CollectSources(s.sourceScratch);
  if (!s.built || s.sourceScratch != s.builtFrom) Build();
  if (!s.crowd) return;
  dtCrowd& crowd = *s.crowd;

  // Gameplay and tweens first: an agent whose transform moved since navigation last wrote it
  // is teleported there and held there through this step.
  for (NavMeshAgent* agent : s.agents) {
    const int idx = agent->crowdIndex_;
    if (idx < 0 || !agent->Alive()) continue;
    Slot& slot = s.slots[static_cast<std::size_t>(idx)];
    dtCrowdAgent* ag = crowd.getEditableAgent(idx);
    if (slot.speed != agent->speed || slot.acceleration != agent->acceleration) {
      slot.speed = agent->speed;
      slot.acceleration = agent->acceleration;
      ag->params.maxSpeed = std::max(agent->speed, 0.0f);
      ag->params.maxAcceleration = std::max(agent->acceleration, 0.0f);
    }
    const int last = ag->ncorners - 1;
    const bool finalApproach =
        last >= 0 && (ag->cornerFlags[last] & DT_STRAIGHTPATH_END) &&
        dtVdist2DSqr(ag->npos, &ag->cornerVerts[3 * last]) < dtSqr(kFinalApproachRadii * ag->params.radius);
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
  }

  const float dt = Time::deltaTime();
  if (dt <= 0.0f) return;
  crowd.update(dt, nullptr);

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
      const float left = CorridorLength(ag);
      if (left >= 0.0f && left <= std::max(agent->stoppingDistance, kArriveDistance)) {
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

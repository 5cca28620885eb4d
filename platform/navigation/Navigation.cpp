/*
 * Owns the lifetime of the navigation mesh and answers position and path-length queries on it. All
 * of it works on one shared state, which holds the registered sources and agents, the settings,
 * the mesh and the query and crowd that point into that mesh. A build records the live sources,
 * drops the old mesh, makes the new objects as locals and stores them once all have succeeded,
 * then puts the registered agents back in the crowd. Queries first project their points onto the
 * mesh and give up when that fails.
 */
#include "platform/navigation/Navigation.h"

#include <DetourCommon.h>

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationCrowd.h"
#include "platform/navigation/NavigationState.h"

namespace eng {
namespace nav {

State& S() {
  static State s;
  return s;
}

// Success is judged by the polygon reference, where 0 means none, and not by the query's status.
// The search box is read from the settings at each call.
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

}  // namespace nav

using namespace nav;

namespace {

constexpr int kQueryNodes = 2048;  // search nodes of our own queries

void ResetState() {
  State& s = S();
  s.crowd.reset();  // the crowd and the queries point into the mesh: free them first
  s.query.reset();
  s.mesh.reset();
  s = State{};
}

ResetHook g_resetHook{ResetState};

bool LiveSource(const NavMeshSource* source) { return source->Alive() && source->isActiveAndEnabled(); }

void CollectSources(std::vector<ObjectRef>& out) {
  out.clear();
  for (const NavMeshSource* source : S().sources)
    if (LiveSource(source)) out.push_back(source->Ref());
  // Sorted so that the same set compares equal in SourcesChanged whatever order the sources
  // registered in.
  std::sort(out.begin(), out.end(), [](const ObjectRef& a, const ObjectRef& b) {
    return a.slot != b.slot ? a.slot < b.slot : a.gen < b.gen;
  });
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
  // Marked built, with its sources recorded, before anything can fail: a failed build is not
  // retried every update, only once the set of sources changes.
  s.built = true;
  DropMesh();

  std::vector<const NavMeshSource*> live;
  for (const NavMeshSource* source : s.sources)
    if (LiveSource(source)) live.push_back(source);
  int polygons = 0;
  NavMeshPtr mesh = BuildNavMesh(st, live, &polygons);
  if (!mesh) return false;
  auto fail = [](const char* step) {
    log::Error(std::string("Navigation mesh build failed: ") + step);
    return false;
  };
  std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return fail("Detour query");
  std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
  if (!crowd || !InitCrowd(*crowd, st, mesh.get())) return fail("crowd");

  s.mesh = std::move(mesh);
  s.query = std::move(query);
  s.crowd = std::move(crowd);
  s.polyCount = polygons;
  // One slot per possible crowd index, in place before JoinCrowd, which writes the slot of the
  // index it is given.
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
  // findPath then ends at the polygon it found nearest the goal, so the end is pulled back onto
  // that one.
  if (path[count - 1] != endRef) {  // cut off: the nearest point it reaches
    float reached[3];
    s.query->closestPointOnPoly(path[count - 1], end, reached, nullptr);
    dtVcopy(end, reached);
  }
  float* pts = s.straightPoints.data();
  int n = 0;
  s.query->findStraightPath(start, end, path, count, pts, nullptr, nullptr, &n, kMaxStraightPoints, 0);
  float length = 0.0f;
  // Starts at the second point and adds the distance back to the one before: (0,0,0), (3,0,0),
  // (3,0,4) gives 3 + 4 = 7. With fewer than two points the length stays 0.
  for (const float* p = pts + 3; p < pts + 3 * static_cast<std::ptrdiff_t>(n); p += 3)
    length += dtVdist(p - 3, p);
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

// A source disabled and enabled again between two checks leaves the set equal, so it causes no
// rebuild.
bool Navigation::SourcesChanged() {
  State& s = S();
  CollectSources(s.sourceScratch);
  return !s.built || s.sourceScratch != s.builtFrom;
}

}  // namespace eng

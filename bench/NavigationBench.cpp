// Navigation on the battlefield: a 60 x 120 field with a few obstacle boxes, and formations of
// 10 columns (four side by side) released at one end to walk to the gate at the other. Measures
// one navigation update (teleport checks, one crowd step, positions written back) with 300 and
// with 2,000 agents on the move, the same march driving Detour's crowd directly (BareCrowd: the
// wrapper's cost is NavigationUpdate / BareCrowd), the crowd's neighbour range against how many
// neighbours it misses and how many units end inside each other, and one build of the mesh.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationCrowd.h"
#include "platform/scene/World.h"

namespace {

const glm::vec3 kGate{0.0f, 0.0f, 57.0f};
constexpr int kFormations = 4;
constexpr int kColumns = 10;
constexpr float kSpacing = 1.1f;   // a radius of 0.5 leaves a hand's breadth between neighbours
constexpr int kWarmUpFrames = 60;  // one second of marching: every path planned, all on the move
constexpr int kMeasuredFrames = 240;
constexpr float kFrameStep = 16667e-6f;  // a headless frame's game seconds at time scale 1
constexpr float kOverlap = 0.9f;         // diameters: closer than this, units stand inside each other

std::vector<const eng::NavMeshSource*> g_sources;

void Source(const glm::vec3& pos, const glm::vec3& size, eng::NavMeshShape shape, bool walkable) {
  eng::GameObject* go = eng::CreateGameObject(walkable ? "ground" : "obstacle");
  go->transform().SetPosition(pos);
  auto* s = go->AddComponent<eng::NavMeshSource>();
  s->shape = shape;
  s->walkable = walkable;
  s->size = size;
  g_sources.push_back(s);
}

void MakeBattlefield() {
  g_sources.clear();
  Source({0, 0, 0}, {60, 0, 120}, eng::NavMeshShape::Plane, true);
  const glm::vec3 boxes[][2] = {
      {{-15, 1.5f, 12}, {6, 3, 6}}, {{0, 1.5f, 20}, {8, 3, 4}}, {{15, 1.5f, 12}, {6, 3, 6}},
      {{-7, 1.5f, 38}, {4, 3, 4}},  {{7, 1.5f, 38}, {4, 3, 4}},
  };
  for (const auto& box : boxes) Source(box[0], box[1], eng::NavMeshShape::Box, false);
}

// Agent i stands in formation i % 4, row and column from i / 4; front rows at z = -4.
glm::vec3 Place(int i) {
  const int formation = i % kFormations;
  const int place = i / kFormations;
  const float x = -21.0f + 14.0f * static_cast<float>(formation) +
                  kSpacing * (static_cast<float>(place % kColumns) - 0.5f * (kColumns - 1));
  const float z = -4.0f - kSpacing * static_cast<float>(place / kColumns);
  return {x, 0, z};
}

void Release(int count) {
  for (int i = 0; i < count; ++i) {
    eng::GameObject* go = eng::CreateGameObject("soldier");
    go->transform().SetPosition(Place(i));
    go->AddComponent<eng::NavMeshAgent>()->SetDestination(kGate);
  }
}

// Pairs of positions (x-z) closer than the overlap distance.
int OverlappingPairs(const std::vector<glm::vec2>& at, float radius) {
  const float limit = kOverlap * 2.0f * radius;
  int pairs = 0;
  for (std::size_t i = 0; i < at.size(); ++i)
    for (std::size_t j = i + 1; j < at.size(); ++j) pairs += glm::distance(at[i], at[j]) < limit;
  return pairs;
}

void BM_NavigationUpdate(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  MakeBattlefield();
  eng::Navigation::Build();
  const int count = static_cast<int>(state.range(0));
  Release(count);
  for (int i = 0; i < kWarmUpFrames; ++i) eng::Engine::Frame();
  // The same four seconds of the march for both sizes (each update a 1/60 s step).
  for (auto _ : state) eng::Navigation::Update();
  state.SetItemsProcessed(state.iterations() * count);
  std::vector<glm::vec2> at;
  for (const eng::NavMeshAgent* agent : eng::FindObjectsOfType<eng::NavMeshAgent>()) {
    const glm::vec3 p = agent->transform().position();
    at.emplace_back(p.x, p.z);
  }
  state.counters["overlapping"] = OverlappingPairs(at, eng::Navigation::Settings().agentRadius);
  eng::Engine::Reset();
}
BENCHMARK(BM_NavigationUpdate)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// The march on Detour's crowd alone: the same mesh, crowd set-up, agent parameters, formations
// and destination as the navigation service gives them, each step only the crowd's update.
class BareMarch {
 public:
  // The crowd's first count slots hold the agents (it fills them in order).
  BareMarch(int count, float rangeRadii) : count_(count) {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    MakeBattlefield();
    const eng::NavMeshSettings& st = eng::Navigation::Settings();
    int polygons = 0;
    mesh_ = eng::BuildNavMesh(st, g_sources, &polygons);
    query_.reset(dtAllocNavMeshQuery());
    query_->init(mesh_.get(), 2048);
    crowd_.reset(dtAllocCrowd());
    eng::nav::InitCrowd(*crowd_, st, mesh_.get());
    const auto* defaults = eng::CreateGameObject("defaults")->AddComponent<eng::NavMeshAgent>();
    dtCrowdAgentParams params = eng::nav::AgentParams(st, defaults->speed, defaults->acceleration);
    if (rangeRadii > 0.0f) params.collisionQueryRange = rangeRadii * st.agentRadius;
    const float ext[3] = {st.searchExtents.x, st.searchExtents.y, st.searchExtents.z};
    dtQueryFilter filter;
    float gate[3] = {kGate.x, kGate.y, kGate.z}, target[3];
    dtPolyRef targetRef = 0;
    query_->findNearestPoly(gate, ext, &filter, &targetRef, target);
    for (int i = 0; i < count; ++i) {
      const glm::vec3 p = Place(i);
      const float pos[3] = {p.x, p.y, p.z};
      float nearest[3];
      dtPolyRef ref = 0;
      query_->findNearestPoly(pos, ext, &filter, &ref, nearest);
      const int idx = crowd_->addAgent(nearest, &params);
      crowd_->requestMoveTarget(idx, targetRef, target);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) Step();
  }
  ~BareMarch() {
    crowd_.reset();  // the crowd and the query point into the mesh
    query_.reset();
    mesh_.reset();
    eng::Engine::Reset();
  }

  void Step() { crowd_->update(kFrameStep, nullptr); }

  std::vector<glm::vec2> Positions() const {
    std::vector<glm::vec2> at;
    for (int i = 0; i < count_; ++i) {
      const dtCrowdAgent* ag = crowd_->getAgent(i);
      at.emplace_back(ag->npos[0], ag->npos[2]);
    }
    return at;
  }

  // Agents whose nearest other agent (at) lies within their query range and is not among the
  // neighbours the crowd found for them in the step that started from at.
  int MissedNeighbours(const std::vector<glm::vec2>& at) const {
    int missed = 0;
    for (int i = 0; i < count_; ++i) {
      const dtCrowdAgent* ag = crowd_->getAgent(i);
      int nearest = -1;
      float best = ag->params.collisionQueryRange;
      for (int j = 0; j < count_; ++j) {
        const float d = glm::distance(at[static_cast<std::size_t>(i)], at[static_cast<std::size_t>(j)]);
        if (j != i && d < best) {
          best = d;
          nearest = j;
        }
      }
      if (nearest < 0) continue;
      bool found = false;
      for (int n = 0; n < ag->nneis; ++n) found = found || ag->neis[n].idx == nearest;
      missed += !found;
    }
    return missed;
  }

 private:
  struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };
  struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  };
  int count_;
  eng::NavMeshPtr mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query_;
  std::unique_ptr<dtCrowd, CrowdFree> crowd_;
};

void BM_BareCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BareMarch march(count, 0.0f);
  for (auto _ : state) march.Step();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["overlapping"] =
      OverlappingPairs(march.Positions(), eng::Navigation::Settings().agentRadius);
}
BENCHMARK(BM_BareCrowd)->Arg(300)->Arg(2000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

// The march with a neighbour range of range(0) agent radii: time per step, agents that missed
// their nearest neighbour in the last step, and pairs inside each other at the end.
void BM_CrowdNeighbourRange(benchmark::State& state) {
  const int count = static_cast<int>(state.range(1));
  BareMarch march(count, static_cast<float>(state.range(0)));
  std::vector<glm::vec2> before;
  int step = 0;
  for (auto _ : state) {
    if (++step == kMeasuredFrames) {
      state.PauseTiming();
      before = march.Positions();
      state.ResumeTiming();
    }
    march.Step();
  }
  state.counters["missed"] = march.MissedNeighbours(before);
  state.counters["overlapping"] =
      OverlappingPairs(march.Positions(), eng::Navigation::Settings().agentRadius);
}
BENCHMARK(BM_CrowdNeighbourRange)
    ->ArgsProduct({{3, 4, 5, 6, 8}, {300, 2000}})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

void BM_NavigationBuild(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  MakeBattlefield();
  for (auto _ : state) benchmark::DoNotOptimize(eng::Navigation::Build());
  state.counters["polygons"] = eng::Navigation::PolygonCount();
  eng::Engine::Reset();
}
BENCHMARK(BM_NavigationBuild)->Unit(benchmark::kMillisecond);

}  // namespace

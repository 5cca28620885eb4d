// Navigation on the battlefield: a 60 x 120 field with a few obstacle boxes, and formations of
// 10 columns (four side by side) released at one end to walk to the gate at the other. Measures
// one navigation update (teleport checks, one crowd step, positions written back) with 300 and
// with 2,000 agents on the move, and one build of the battlefield's mesh.
#include <benchmark/benchmark.h>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/World.h"

namespace {

const glm::vec3 kGate{0.0f, 0.0f, 57.0f};
constexpr int kFormations = 4;
constexpr int kColumns = 10;
constexpr float kSpacing = 1.1f;  // a radius of 0.5 leaves a hand's breadth between neighbours

void Source(const glm::vec3& pos, const glm::vec3& size, eng::NavMeshShape shape, bool walkable) {
  eng::GameObject* go = eng::CreateGameObject(walkable ? "ground" : "obstacle");
  go->transform().SetPosition(pos);
  auto* s = go->AddComponent<eng::NavMeshSource>();
  s->shape = shape;
  s->walkable = walkable;
  s->size = size;
}

void MakeBattlefield() {
  Source({0, 0, 0}, {60, 0, 120}, eng::NavMeshShape::Plane, true);
  const glm::vec3 boxes[][2] = {
      {{-15, 1.5f, 12}, {6, 3, 6}}, {{0, 1.5f, 20}, {8, 3, 4}}, {{15, 1.5f, 12}, {6, 3, 6}},
      {{-7, 1.5f, 38}, {4, 3, 4}},  {{7, 1.5f, 38}, {4, 3, 4}},
  };
  for (const auto& box : boxes) Source(box[0], box[1], eng::NavMeshShape::Box, false);
}

// Agent i stands in formation i % 4, row and column from i / 4; front rows at z = -4.
void Release(int count) {
  for (int i = 0; i < count; ++i) {
    const int formation = i % kFormations;
    const int place = i / kFormations;
    const float x = -21.0f + 14.0f * static_cast<float>(formation) +
                    kSpacing * (static_cast<float>(place % kColumns) - 0.5f * (kColumns - 1));
    const float z = -4.0f - kSpacing * static_cast<float>(place / kColumns);
    eng::GameObject* go = eng::CreateGameObject("soldier");
    go->transform().SetPosition({x, 0, z});
    go->AddComponent<eng::NavMeshAgent>()->SetDestination(kGate);
  }
}

void BM_NavigationUpdate(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  MakeBattlefield();
  eng::Navigation::Build();
  const int count = static_cast<int>(state.range(0));
  Release(count);
  // One second of marching: every path planned, the formations on the move.
  for (int i = 0; i < 60; ++i) eng::Engine::Frame();
  // The same four seconds of the march for both sizes (each update a 1/60 s step).
  for (auto _ : state) eng::Navigation::Update();
  state.SetItemsProcessed(state.iterations() * count);
  eng::Engine::Reset();
}
BENCHMARK(BM_NavigationUpdate)->Arg(300)->Arg(2000)->Iterations(240)->Unit(benchmark::kMillisecond);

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

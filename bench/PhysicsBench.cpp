// One physics step: moving trigger colliders on kinematic bodies among 200 static colliders,
// at the same density whatever the count (one collider per 6 m^2 of field), so the cost per
// collider shows whether the broad phase stays near linear. Counters: touching pairs after the
// step, and heap allocations per step (0 in the steady state).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace {
std::uint64_t g_allocations = 0;
bool g_countAllocations = false;
}  // namespace

// Counts heap allocations while a step runs; otherwise the plain allocator. (GCC cannot see
// that these deletes pair with the new below.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_countAllocations) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kStatics = 200;
constexpr float kAreaPerCollider = 6.0f;  // m^2

class Counter : public eng::Component, public eng::ContactListener {
 public:
  int heard = 0;
  void OnTriggerEnter(eng::Collider*) override { ++heard; }
  void OnTriggerStay(eng::Collider*) override { ++heard; }
  void OnTriggerExit(eng::Collider*) override { ++heard; }
};

// A fixed linear congruential sequence: the same scene every run.
struct Lcg {
  std::uint32_t state = 12345u;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int movers = static_cast<int>(state.range(0));
  const float side = std::sqrt(static_cast<float>(movers + kStatics) * kAreaPerCollider);
  Lcg rng;
  for (int i = 0; i < kStatics; ++i) {
    eng::GameObject* go = eng::CreateGameObject("static");
    go->transform().localPosition = {rng.Next(0, side), 0, rng.Next(0, side)};
    if (i % 2 == 0) {
      go->AddComponent<eng::BoxCollider>()->size = {1.5f, 2.0f, 1.5f};  // a tower
    } else {
      auto* zone = go->AddComponent<eng::SphereCollider>();  // a trap's reach
      zone->radius = 1.5f;
      zone->isTrigger = true;
    }
  }
  std::vector<eng::Transform*> moving;
  std::vector<glm::vec3> bases;
  for (int i = 0; i < movers; ++i) {
    eng::GameObject* go = eng::CreateGameObject("mover");
    go->AddComponent<eng::Rigidbody>()->isKinematic = true;
    go->AddComponent<eng::SphereCollider>()->isTrigger = true;
    go->AddComponent<Counter>();
    bases.push_back({rng.Next(0, side), 0, rng.Next(0, side)});
    moving.push_back(&go->transform());
  }
  auto place = [&](int step) {
    for (std::size_t i = 0; i < moving.size(); ++i) {
      const float a = 0.05f * static_cast<float>(step) + static_cast<float>(i);
      moving[i]->localPosition = bases[i] + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 1.5f;
    }
  };
  int step = 0;
  for (; step < 10; ++step) {  // warm the buffers
    place(step);
    eng::Physics::Step();
  }
  std::uint64_t pairs = 0;
  g_allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    place(step++);
    state.ResumeTiming();
    g_countAllocations = true;
    eng::Physics::Step();
    g_countAllocations = false;
    pairs += eng::Physics::TouchingPairCount();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["colliders"] = movers + kStatics;
  state.counters["pairs"] = static_cast<double>(pairs) / steps;
  state.counters["allocs/step"] = static_cast<double>(g_allocations) / steps;
  eng::Engine::Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(300)->Arg(2'000)->Unit(benchmark::kMicrosecond);

// A sphere query over the same field: it reads every collider's transform (no broad phase).
void BM_PhysicsOverlapSphere(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  const float side = std::sqrt(static_cast<float>(count) * kAreaPerCollider);
  Lcg rng;
  for (int i = 0; i < count; ++i) {
    eng::GameObject* go = eng::CreateGameObject("c");
    go->transform().localPosition = {rng.Next(0, side), 0, rng.Next(0, side)};
    go->AddComponent<eng::SphereCollider>();
  }
  eng::Collider* out[64];
  int found = 0;
  for (auto _ : state) {
    found += eng::Physics::OverlapSphereNonAlloc({side / 2, 0, side / 2}, 8.0f, out, 64);
    benchmark::DoNotOptimize(out);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  eng::Engine::Reset();
}
BENCHMARK(BM_PhysicsOverlapSphere)->Arg(2'200)->Unit(benchmark::kMicrosecond);

}  // namespace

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

#include "Allocations.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

using bench::g_allocations;
using bench::g_countAllocations;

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

// A sphere query over the same field, through the queries' grid (nothing moved between queries).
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

// Queries as a battle makes them: N units in a formation 40 m wide (one per 1.5 m x 1.5 m)
// walking towards a castle wall 60 m wide, each unit doing, once a frame, a 3 m sphere overlap
// around itself (its reach) and an 8 m forward ray from chest height (a probe for what is ahead).
// The units are the colliders, so every query's neighbourhood is as dense as the battle. Each
// frame moves every unit first, as navigation does, so the queries also pay for keeping the
// grid current. Timed: the queries of one frame. Counters: hits per unit, heap allocations per
// frame (0 in the steady state).
void BM_QueryPerUnit(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int units = static_cast<int>(state.range(0));
  constexpr float kSpacing = 1.5f;        // m
  constexpr int kPerRow = 27;             // about 40 m wide
  constexpr float kSpeed = 3.0f / 60.0f;  // m per frame
  const float depth = kSpacing * static_cast<float>(units / kPerRow + 1);
  eng::GameObject* wall = eng::CreateGameObject("wall");
  wall->transform().localPosition = {20.0f, 2.0f, depth + 30.0f};
  wall->AddComponent<eng::BoxCollider>()->size = {60.0f, 4.0f, 2.0f};
  std::vector<eng::Transform*> moving;
  std::vector<glm::vec3> bases;
  Lcg rng;
  for (int i = 0; i < units; ++i) {
    eng::GameObject* go = eng::CreateGameObject("unit");
    go->AddComponent<eng::Rigidbody>()->isKinematic = true;
    auto* body = go->AddComponent<eng::CapsuleCollider>();
    body->radius = 0.4f;
    body->height = 1.8f;
    body->center = {0.0f, 0.9f, 0.0f};
    const float x = kSpacing * static_cast<float>(i % kPerRow) + rng.Next(-0.3f, 0.3f);
    const float z = kSpacing * static_cast<float>(i / kPerRow) + rng.Next(-0.3f, 0.3f);
    bases.push_back({x, 0.0f, z});
    moving.push_back(&go->transform());
  }
  int frame = 0;
  auto walk = [&] {
    const float ahead = kSpeed * static_cast<float>(frame++ % 400);  // back to the start every 400 frames
    for (std::size_t i = 0; i < moving.size(); ++i)
      moving[i]->localPosition = bases[i] + glm::vec3(0, 0, ahead);
  };
  eng::Collider* out[64];
  std::uint64_t hits = 0;
  auto queries = [&] {
    for (eng::Transform* t : moving) {
      const glm::vec3 at = t->localPosition;
      hits += static_cast<std::uint64_t>(
          eng::Physics::OverlapSphereNonAlloc(at + glm::vec3(0, 0.9f, 0), 3.0f, out, 64));
      eng::RaycastHit hit;
      if (eng::Physics::Raycast(at + glm::vec3(0, 1.2f, 0), {0, 0, 1}, hit, 8.0f)) ++hits;
    }
  };
  for (int i = 0; i < 10; ++i) {  // warm the buffers
    walk();
    eng::Physics::Step();
    queries();
  }
  hits = 0;
  g_allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    walk();
    state.ResumeTiming();
    g_countAllocations = true;
    queries();
    g_countAllocations = false;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["hits/unit"] = static_cast<double>(hits) / frames / units;
  state.counters["allocs/frame"] = static_cast<double>(g_allocations) / frames;
  eng::Engine::Reset();
}
BENCHMARK(BM_QueryPerUnit)->Arg(300)->Arg(2'000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Costs that should follow the work done, not the size of the world: type searches, singleton
// look-ups and pool waves over worlds of N units.
#include <vector>

#include <benchmark/benchmark.h>

#include "core/SingletonMB.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/FramePhases.h"
#include "platform/scene/Pool.h"
#include "platform/scene/World.h"

namespace {

class UnitBase : public eng::Component {};
class Melee : public UnitBase {};
class Ranged : public UnitBase {};
class Health : public eng::Component {};
class Commander : public eng::Component {};
// Never in the world: every look-up misses.
class Absent : public SingletonMB<Absent> {};

// N units of two kinds, three components each, and one commander. Every unit looks up the
// commander and a manager that does not exist (as units do in their Start), then the whole
// wave of units is listed once.
void BM_TypeSearch(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  eng::CreateGameObject("commander")->AddComponent<Commander>();
  for (int i = 0; i < count; ++i) {
    eng::GameObject* unit = eng::CreateGameObject("unit");
    if (i % 2 == 0)
      unit->AddComponent<Melee>();
    else
      unit->AddComponent<Ranged>();
    unit->AddComponent<Health>();
    unit->AddComponent<eng::Component>();
  }
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      benchmark::DoNotOptimize(eng::FindObjectOfType<Commander>());
      benchmark::DoNotOptimize(Absent::Instance());
    }
    const std::vector<UnitBase*> units = eng::FindObjectsOfType<UnitBase>();
    benchmark::DoNotOptimize(units.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
  eng::Engine::Reset();
}
BENCHMARK(BM_TypeSearch)->Arg(300)->Arg(2'000)->Unit(benchmark::kMicrosecond);

// A wave: N clones taken from a warm pool, then all returned.
void BM_PoolCycle(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  eng::Pool pool(eng::Template{"unit", [](eng::GameObject& root) { root.AddComponent<Health>(); }});
  pool.Prewarm(count);
  std::vector<eng::GameObject*> wave;
  wave.reserve(static_cast<std::size_t>(count));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) wave.push_back(pool.Get());
    for (eng::GameObject* clone : wave) eng::Pool::Release(clone);
    wave.clear();
  }
  state.SetItemsProcessed(state.iterations() * count);
  eng::Engine::Reset();
}
BENCHMARK(BM_PoolCycle)->Arg(300)->Arg(2'000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

eng::Sequence Idle() {
  for (;;) co_await eng::WaitFrames{1};
}

// N running sequences; every handle is tested, then the odd ones stopped and started again.
void BM_SequenceHandles(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  std::vector<eng::SequenceHandle> handles;
  handles.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) handles.push_back(eng::Sequences::StartFree(Idle()));
  for (auto _ : state) {
    int running = 0;
    for (const eng::SequenceHandle& h : handles) running += h.IsRunning() ? 1 : 0;
    benchmark::DoNotOptimize(running);
    for (std::size_t i = 1; i < handles.size(); i += 2) {
      handles[i].Stop();
      handles[i] = eng::Sequences::StartFree(Idle());
    }
    eng::Sequences::Phases::Compact();
  }
  state.SetItemsProcessed(state.iterations() * count);
  eng::Engine::Reset();
}
BENCHMARK(BM_SequenceHandles)->Arg(300)->Arg(2'000)->Unit(benchmark::kMicrosecond);

}  // namespace

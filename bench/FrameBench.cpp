// The frame loop's own cost: 10,000 active objects whose frame update does nothing.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"

namespace {

class Idle : public eng::Component {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameLoop(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) eng::CreateGameObject("idle")->AddComponent<Idle>();
  eng::Engine::Frame();  // starts them
  for (auto _ : state) eng::Engine::Frame();
  state.SetItemsProcessed(state.iterations() * count);
  eng::Engine::Reset();
}
BENCHMARK(BM_FrameLoop)->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

class Walker : public eng::Component {
 public:
  void Start() override { StartCoroutine(Walk()); }

 private:
  eng::Sequence Walk() {
    for (;;) co_await eng::WaitFrames{1};
  }
};

// A wave cleared at once: every unit, each running its own sequence, destroyed in one frame.
void BM_DestroyWave(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine::Reset();
    std::vector<eng::GameObject*> units;
    for (int i = 0; i < count; ++i) {
      eng::GameObject* unit = eng::CreateGameObject("unit");
      unit->AddComponent<Walker>();
      unit->AddComponent<Idle>();
      units.push_back(unit);
    }
    eng::Engine::Frame();
    state.ResumeTiming();
    for (eng::GameObject* unit : units) eng::Destroy(unit);
    eng::Engine::Frame();
  }
  eng::Engine::Reset();
}
BENCHMARK(BM_DestroyWave)->Arg(300)->Arg(2'000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same wave kept under one parent, as the battle keeps its units: each destroy leaves the
// parent's children, first to last.
void BM_DestroyChildren(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine::Reset();
    eng::GameObject* parent = eng::CreateGameObject("units");
    std::vector<eng::GameObject*> units;
    for (int i = 0; i < count; ++i) {
      eng::GameObject* unit = eng::CreateGameObject("unit", parent);
      unit->AddComponent<Walker>();
      units.push_back(unit);
    }
    eng::Engine::Frame();
    state.ResumeTiming();
    for (eng::GameObject* unit : units) eng::Destroy(unit);
    benchmark::DoNotOptimize(parent->childCount());
    eng::Engine::Frame();
  }
  eng::Engine::Reset();
}
BENCHMARK(BM_DestroyChildren)->Arg(300)->Arg(2'000)->Unit(benchmark::kMicrosecond);

}  // namespace

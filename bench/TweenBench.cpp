// The tween phase of one frame with 5,000 running tweens: transform moves, and colour property
// tweens through their getter and setter. Killing the tweens of each target among many.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/base/Log.h"
#include "platform/base/TimePhases.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace {

void TweenFrame() {
  eng::Time::Phases::BeginFrame(eng::Time::kHeadlessRealUnitsPerFrame);
  eng::Tweens::Update();
}

void BM_TweenMoves(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    eng::Transform& tr = eng::CreateGameObject("mover")->transform();
    eng::Tweens::Move(tr, glm::vec3(static_cast<float>(i), 1.0f, 2.0f), 1e6f);  // runs on throughout
  }
  TweenFrame();  // starts them
  for (auto _ : state) TweenFrame();
  state.SetItemsProcessed(state.iterations() * count);
  eng::Engine::Reset();
}
BENCHMARK(BM_TweenMoves)->Arg(500)->Arg(5'000)->Unit(benchmark::kMicrosecond);

void BM_TweenColours(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  std::vector<glm::vec4> colours(static_cast<std::size_t>(count), glm::vec4(1.0f));
  for (glm::vec4& c : colours)
    eng::Tweens::To<glm::vec4>(
        nullptr, [&c] { return c; }, [&c](glm::vec4 v) { c = v; }, glm::vec4(0.0f), 1e6f);
  TweenFrame();
  for (auto _ : state) TweenFrame();
  benchmark::DoNotOptimize(colours.data());
  state.SetItemsProcessed(state.iterations() * count);
  eng::Engine::Reset();
}
BENCHMARK(BM_TweenColours)->Arg(500)->Arg(5'000)->Unit(benchmark::kMicrosecond);

// N targets with one running tween each; an iteration kills the tweens of every target, one
// KillOf call each (making them again is not timed).
void BM_TweenKillOf(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  std::vector<eng::GameObject*> targets;
  targets.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) targets.push_back(eng::CreateGameObject("target"));
  auto start = [&targets] {
    for (eng::GameObject* go : targets) eng::Tweens::Move(go->transform(), glm::vec3(1.0f, 2.0f, 3.0f), 1e6f);
    TweenFrame();  // frees the killed ones and starts the new ones
  };
  start();
  for (auto _ : state) {
    int killed = 0;
    for (eng::GameObject* go : targets) killed += eng::Tweens::KillOf(go);
    benchmark::DoNotOptimize(killed);
    state.PauseTiming();
    start();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  eng::Engine::Reset();
}
BENCHMARK(BM_TweenKillOf)->Arg(300)->Arg(2'000)->Unit(benchmark::kMicrosecond);

}  // namespace

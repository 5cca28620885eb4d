// The frame loop's own cost: 10,000 active objects whose frame update does nothing.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/World.h"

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

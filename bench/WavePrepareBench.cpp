// Preparing a wave ahead (one unit clone every three frames) and releasing it: the cost of the
// worst preparation frame and of the release frame, for waves of 35 and 300 units.
#include <algorithm>
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "levels/EnemiesConfiguration.h"
#include "levels/LevelBalanceController.h"
#include "levels/LevelContent.h"
#include "levels/LevelPatternGenerator.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace {

using Clock = std::chrono::steady_clock;

// A unit about the size the battle's will be: a body with a renderer and two parts.
void BuildUnit(eng::GameObject& unit) {
  // Each unit is three objects with a renderer each, so a wave of 300 comes to 900 of both.
  unit.AddComponent<eng::Renderer>()->shape = eng::PrimitiveShape::Capsule;
  for (const char* part : {"Weapon", "HealthBar"})
    eng::CreateGameObject(part, &unit)->AddComponent<eng::Renderer>()->shape = eng::PrimitiveShape::Box;
}

// Units alternate between the two types and fill rows of 20. For 35 units the last one, i = 34, is
// a "Base" with 34 % 20 = 14 and 34 / 20 = 1. The table "A" holds the same wave twice.
std::string Waves(int units) {
  nlohmann::json wave = nlohmann::json::array();
  for (int i = 0; i < units; ++i) wave.push_back({i % 2 ? "Sword" : "Base", i % 20, i / 20});
  nlohmann::json root = {{"_WaveDefinitions", {"A"}}, {"_SkardenWaveDefinitions", {"A"}}};
  root["Tables"]["A"]["_waveDefinitions"] = {wave, wave};
  return root.dump();
}

// The result keeps its fraction: 1500 ns gives 1.5, and a frame under a microsecond does not
// become 0.
double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_WavePrepare(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  const int units = static_cast<int>(state.range(0));
  // Both types name the same template, so the mix of types does not change what is cloned. The
  // content is parsed once, outside the measured loop.
  const auto enemies = levels::ReadEnemies(nlohmann::json::parse(R"({"EnemyData": [
      {"EnemyType": "Base", "EnemyTemplate": "BenchUnit"}, {"EnemyType": "Sword", "EnemyTemplate": "BenchUnit"}]})"),
                                           "bench");
  const auto waves =
      levels::ReadWaves(nlohmann::json::parse(Waves(units)), "bench", {enemies.EnemyData.get()});
  double worstPrepare = 0.0;
  double release = 0.0;
  for (auto _ : state) {
    // Each iteration starts from a reset engine, which is why the store, the template and the
    // generator are set up again every time.
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    eng::Templates::Register({"BenchUnit", BuildUnit});
    eng::GameObject* root = eng::CreateGameObject("LevelPatternGenerator");
    root->AddComponent<EnemiesConfiguration>();
    root->AddComponent<LevelBalanceController>();
    auto* generator = root->AddComponent<LevelPatternGenerator>();
    levels::Apply(enemies, waves, *generator);
    generator->StartLoadingNextLevel();
    double worst = 0.0;
    // Both tests are needed: before the first wave is under way Preparing() may still be false,
    // and the count keeps the loop going until then.
    while (generator->PreparedWaveCount() == 0 || generator->Preparing()) {
      const auto start = Clock::now();
      eng::Engine::Frame();
      worst = std::max(worst, Micros(Clock::now() - start));
    }
    generator->StartNextWave();
    double released = 0.0;
    // The time is overwritten, not summed: with frames of 5, 6 and 40 us before currentWave leaves
    // 0, the result is 40.
    while (generator->currentWave == 0) {
      const auto start = Clock::now();
      eng::Engine::Frame();
      released = Micros(Clock::now() - start);  // the last frame is the release's
    }
    worstPrepare += worst;
    release += released;
    // Google Benchmark takes seconds here, so 250 us is passed as 0.00025. Just the release frame
    // counts as the iteration's time; preparation is reported through its counter.
    state.SetIterationTime(released / 1e6);
  }
  // The preparation counter is the mean of each iteration's worst frame, not the worst of the
  // whole run: 100 and 300 give 200.
  const double n = static_cast<double>(state.iterations());
  state.counters["worst_prepare_frame_us"] = worstPrepare / n;
  state.counters["release_frame_us"] = release / n;
  eng::Engine::Reset();
}
// UseManualTime makes the value given to SetIterationTime the measured time, in place of the whole
// loop body with its set-up.
BENCHMARK(BM_WavePrepare)
    ->Name("WavePrepare")
    ->Arg(35)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

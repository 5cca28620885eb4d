// Loading the card content as the deck does at start-up: reading cards/cards.json and building
// the look-ups and the level table; and Load alone, which the deck may repeat.
#include <benchmark/benchmark.h>

#include "cards/CardContent.h"
#include "cards/DeckGlobalConfig.h"
#include "platform/base/Log.h"

namespace {

void BM_LoadCardContent(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  for (auto _ : state) {
    DeckGlobalConfig config = cards::LoadCards();
    config.Load();
    benchmark::DoNotOptimize(config.Levels.data());
  }
}
BENCHMARK(BM_LoadCardContent)->Unit(benchmark::kMicrosecond);

void BM_DeckGlobalConfigLoad(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  DeckGlobalConfig config = cards::LoadCards();
  for (auto _ : state) {
    config.Load();
    benchmark::DoNotOptimize(config.ConfigsDic.size());
  }
}
BENCHMARK(BM_DeckGlobalConfigLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

// Loading the card content as the deck does at start-up: reading cards/cards.json and building
// the look-ups and the level table; Load alone, which the deck may repeat; and the card and
// chest content together.
#include <benchmark/benchmark.h>

#include "cards/CardContent.h"
#include "cards/DeckGlobalConfig.h"
#include "chests/ChestsContent.h"
#include "chests/ChestsGlobalConfig.h"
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

// All the card and chest content, as start-up loads it: the cards first, then the chests, whose
// item pool is resolved through the cards' lookup.
void BM_LoadCardAndChestContent(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  for (auto _ : state) {
    DeckGlobalConfig cardsConfig = cards::LoadCards();
    cardsConfig.Load();
    ChestsGlobalConfig chestsConfig = chests::LoadChests(cards::ItemLookupFor(cardsConfig));
    chestsConfig.Load();
    benchmark::DoNotOptimize(chestsConfig.LootableConfigs.data());
  }
}
BENCHMARK(BM_LoadCardAndChestContent)->Unit(benchmark::kMicrosecond);

}  // namespace

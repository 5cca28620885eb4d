// Loading the chest content as the chest manager does at its creation: reading the file (JSON
// parse, kinds, curves, pool) and Load (the run-time index and the validated cycles). Cards are
// resolved through a lookup over twelve listed items, the size of the game's card content.
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "chests/ChestsContent.h"
#include "chests/ChestsGlobalConfig.h"
#include "chests/ItemConfig.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"

namespace {

class BenchItem : public ItemConfig {
 public:
  void Collect(int) override {}
};

void BM_LoadChests(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  std::map<std::string, std::shared_ptr<ItemConfig>, std::less<>> cards;
  for (const char* id : {"Melee_Swordsmen", "Ranged_Slingers", "Weapon_Catapult", "Melee_Spearmen",
                         "Ranged_Archers", "Weapon_Ballista", "Melee_Knights", "Ranged_Crossbowmen",
                         "Weapon_FireCannon", "Melee_Champions", "Ranged_Rangers", "Weapon_Lightning"}) {
    auto item = std::make_shared<BenchItem>();
    item->ID = id;
    cards[item->ID] = item;
  }
  const chests::ItemLookup lookup = [&](std::string_view id) -> std::shared_ptr<ItemConfig> {
    const auto it = cards.find(id);
    return it == cards.end() ? nullptr : it->second;
  };
  for (auto _ : state) {
    ChestsGlobalConfig config = chests::LoadChests(lookup);
    config.Load();
    benchmark::DoNotOptimize(config.Configs.size());
  }
}
BENCHMARK(BM_LoadChests)->Unit(benchmark::kMicrosecond);

// Load alone, on content read once: what a second Load (a reload of the same asset) costs.
void BM_ChestsGlobalConfigLoad(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  ChestsGlobalConfig config = chests::LoadChests({});
  for (auto _ : state) {
    config.Load();
    benchmark::DoNotOptimize(config.ChestCycleIDs.data());
  }
}
BENCHMARK(BM_ChestsGlobalConfigLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

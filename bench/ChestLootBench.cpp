// Loot generation as an opening runs it: 100,000 chests of the default content's kinds, in turn,
// at castle levels 1 to 30, with the default item pool (twelve cards, every rarity).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "chests/ChestsContent.h"
#include "chests/ChestsManager.h"
#include "chests/ItemConfig.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"

namespace {

// Gives the pool's items an empty Collect; the loot here is generated and counted, not handed out.
class BenchCard : public ItemConfig {
 public:
  void Collect(int) override {}
};

void BM_ChestLoot100k(benchmark::State& state) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  // The transparent comparator lets find take the lookup's string_view without building a string.
  std::map<std::string, std::shared_ptr<ItemConfig>, std::less<>> cards;
  const char* ids[] = {"Melee_Swordsmen",   "Ranged_Slingers", "Weapon_Catapult", "Melee_Spearmen",
                       "Ranged_Archers",    "Weapon_Ballista", "Melee_Knights",   "Ranged_Crossbowmen",
                       "Weapon_FireCannon", "Melee_Champions", "Ranged_Rangers",  "Weapon_Lightning"};
  for (int i = 0; i < 12; ++i) {
    auto card = std::make_shared<BenchCard>();
    card->ID = ids[i];
    // Three cards in a row share a rarity, so the order of ids matters: index 4, Ranged_Archers,
    // gets 4 / 3 = 1.
    card->Rarity = static_cast<Rarity>(i / 3);
    cards[card->ID] = card;
  }
  auto config = std::make_shared<ChestsGlobalConfig>(chests::LoadChests([&](std::string_view id) {
    const auto it = cards.find(id);
    return it == cards.end() ? nullptr : it->second;
  }));
  eng::GameObject* object = eng::CreateGameObject("ChestsManager");
  // Inactive until Config is set, so the manager is not activated without it.
  object->SetActive(false);
  auto* manager = object->AddComponent<ChestsManager>();
  manager->Config = config;
  object->SetActive(true);
  std::vector<std::shared_ptr<const ChestConfig>> kinds;
  for (const auto& kind : config->_configs)
    if (kind->ForcedLoot.empty()) kinds.push_back(kind);
  // Seeded once, before the timed loop: runs repeat the same sequence, while later iterations
  // continue it.
  eng::SharedRandom().Seed(7);
  for (auto _ : state) {
    std::size_t entries = 0;
    for (int i = 0; i < 100'000; ++i) {
      const ChestLoot loot =
          manager->GenerateChest(kinds[static_cast<std::size_t>(i) % kinds.size()], 1 + i % 30);
      entries += loot.Loots.size();
    }
    // Keeps the sum in use, so the compiler cannot discard it as dead work.
    benchmark::DoNotOptimize(entries);
  }
  eng::Engine::Reset();
}
BENCHMARK(BM_ChestLoot100k)->Unit(benchmark::kMillisecond);

}  // namespace

// The whole battle frame on the real "GamePlay" scene: N released units walking to the castle
// while the turret fires at its highest rate (its arrows do no damage, so the count holds), with
// the milliseconds per frame (median and 99th percentile), the heap allocations per frame, and
// for comparison BM_BareCrowd (bench/NavigationBench.cpp) for the same number of agents.
// BM_BattleFrameSoldiers is the same battle with three soldier posts (sword, spear, archers) and
// a melee and a ranged deck group in the units' way, fighting them with blows and pooled arrows
// that do no damage (and soldiers that do not fall), so the fights run on for the whole count.
// BM_BattleFrame runs without the creator's screens; BM_BattleFrameScreens keeps them, the
// gameplay screen shown. Both raise a kill's events on every frame (the level bar's defeated
// count and the coins changed), which the screens' bar and coin counter answer.
//
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "Allocations.h"

#include "battle/CardSoldierGroup.h"
#include "battle/CastleContoller.h"
#include "battle/Soldier.h"
#include "battle/Target.h"
#include "cards/DeckCardSoldierConfig.h"
#include "cards/DeckManager.h"
#include "content/Scenes.h"
#include "content/SoldierTemplates.h"
#include "core/CurrencyEvents.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "levels/LevelPatternGenerator.h"
#include "levels/WaveTarget.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "screens/UICreator.h"
#include "weapons/Gun.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 400;  // as BM_BareCrowd: every path planned, all on the move
constexpr int kMeasuredFrames = 240;
constexpr int kColumns = 40;
constexpr float kSpacing = 1.1f;

// Into the level-map mode's first battle, as a retry of it plays (a card already taken for the
// level, so no offer waits for a pick), with nothing released yet.
bool StartBattle() {
  eng::Engine::Reset();
  eng::Store().OpenInMemory();
  eng::Store().SetInt("LevelAttemp0", 1);
  content::RegisterAll();
  eng::SceneManager::LoadScene(content::kStartupScene);
  for (int i = 0; i < 1200 && !GameManager::IsGameStart; ++i) eng::Engine::Frame();
  return GameManager::IsGameStart && LevelPatternGenerator::Instance() && Gun::Instance();
}

// N sword men in 40 columns across the field, the front row at z = -5, released at once.
void Release(int count) {
  LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  // The level's own first wave is out first, so nothing of the level comes after these.
  for (int i = 0; i < 600 && generator->currentWave == 0; ++i) eng::Engine::Frame();
  generator->DestroyAllUnits();
  const eng::Template* sword = eng::Templates::Find("Enemy_Sword");
  for (int i = 0; i < count; ++i) {
    const float x = kSpacing * (static_cast<float>(i % kColumns) - 0.5f * (kColumns - 1));
    const float z = -5.0f - kSpacing * static_cast<float>(i / kColumns);
    eng::GameObject* unit = eng::Instantiate(*sword, glm::vec3(x, 0.0f, z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             generator->gameObject());
    unit->SetActive(true);
  }
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[at];
}

// The three posts and the two deck groups between the units and the castle; the groups take
// their cards' stats at level 10.
void FieldSoldiers() {
  const struct {
    std::string_view name;
    glm::vec3 at;
  } posts[] = {{content::kSwordPost, {-6.0f, 0.0f, 10.0f}},
               {content::kSpearPost, {0.0f, 0.0f, 10.0f}},
               {content::kArcherPost, {6.0f, 0.0f, 16.0f}}};
  for (const auto& post : posts) eng::Instantiate(post.name)->transform().localPosition = post.at;
  const DeckManager* deck = DeckManager::Instance();
  const struct {
    const char* card;
    glm::vec3 at;
  } groups[] = {{"Melee_Swordsmen", {-14.0f, 0.0f, 12.0f}}, {"Ranged_Archers", {14.0f, 0.0f, 18.0f}}};
  for (const auto& group : groups) {
    const auto config = deck ? deck->GetCardOfType<DeckCardSoldierConfig>(group.card) : nullptr;
    if (!config) continue;
    eng::GameObject* root = eng::Instantiate(config->Template);
    root->transform().localPosition = group.at;
    if (auto* soldiers = root->GetComponent<CardSoldierGroup>()) soldiers->Initialize(*config, 10);
  }
  eng::Engine::Frame();  // the posts' upgrade steps set their stats at start
  eng::Engine::Frame();
  for (Soldier* soldier : eng::FindObjectsOfType<Soldier>()) {
    soldier->Damage = 0.0f;
    soldier->Health = 1e9f;
  }
}

// The same battle with no screens: the creator's screens destroyed.
void RemoveScreens() {
  if (const UICreator* creator = UICreator::Instance())
    for (const auto& screen : creator->Screens())
      if (eng::GameObject* object = screen.Get()) eng::Destroy(object);
  eng::Engine::Frame();
}

void RunBattle(benchmark::State& state, bool soldiers, bool screens) {
  eng::log::SetConsoleEnabled(false);
  const int count = static_cast<int>(state.range(0));
  if (!StartBattle()) {
    state.SkipWithError("the battle did not start");
    return;
  }
  Release(count);
  if (soldiers) FieldSoldiers();
  if (!screens) RemoveScreens();
  // After the turret's own start (1 s) and the shop's values of the battle start.
  Gun* gun = Gun::Instance();
  gun->Damage = 0.0f;
  gun->GunFirerate = gun->fireRate = 1.0f / 30.0f;
  if (CastleContoller* castle = CastleContoller::Instance()) castle->castleHealth = 1'000'000'000;
  eng::driver::FeedPress(0.5f, 0.55f);  // held for the whole run: the turret fires every cycle
  for (int i = 0; i < kWarmUpFrames; ++i) eng::Engine::Frame();
  std::vector<double> millis;
  millis.reserve(kMeasuredFrames);
  bench::g_allocations = 0;
  int kills = 0;
  for (auto _ : state) {
    bench::g_countAllocations = true;
    const auto began = Clock::now();
    kills = kills % count + 1;
    GameEvents::EnemyDefeated(kills, count);
    CurrencyEvents::CoinsUpdated();
    eng::Engine::Frame();
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    bench::g_countAllocations = false;
  }
  state.counters["median_ms"] = Percentile(millis, 0.5);
  state.counters["p99_ms"] = Percentile(millis, 0.99);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::g_allocations) / static_cast<double>(state.iterations());
  int walking = 0;
  for (const WaveTarget* unit : eng::FindObjectsOfType<WaveTarget>()) walking += unit->IsAlive;
  state.counters["alive"] = walking;
  if (soldiers) {
    int fighting = 0;
    for (const WaveTarget* unit : eng::FindObjectsOfType<WaveTarget>())
      if (const auto* fighter = dynamic_cast<const Target*>(unit)) fighting += fighter->IsAttacking;
    state.counters["fighting"] = fighting;
    state.counters["soldiers"] = static_cast<double>(eng::FindObjectsOfType<Soldier>().size());
  }
  eng::driver::FeedRelease();
  eng::Engine::Reset();
}
void BM_BattleFrame(benchmark::State& state) { RunBattle(state, false, false); }
void BM_BattleFrameScreens(benchmark::State& state) { RunBattle(state, false, true); }
void BM_BattleFrameSoldiers(benchmark::State& state) { RunBattle(state, true, false); }
BENCHMARK(BM_BattleFrame)->Arg(300)->Arg(2000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameScreens)->Arg(300)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameSoldiers)->Arg(300)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace

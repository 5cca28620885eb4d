#include "levels/EnemyController.h"

#include <algorithm>
#include <functional>

#include <glm/geometric.hpp>

#include "core/BattleHooks.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "levels/LevelPatternGenerator.h"
#include "levels/WaveBalloon.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/scene/GameObject.h"

namespace {

eng::Handle<EnemyController> g_instance;

eng::ResetHook g_reset{[] { g_instance.Reset(); }};

// The wave progress's onboarding flag as the battle's core reads it. It keeps its owner twice:
// the handle answers (false once the owner is gone), the address tells whose hook it is.
struct OnBoardingHook {
  eng::Handle<EnemyController> owner;
  const EnemyController* address = nullptr;
  bool operator()() const {
    const EnemyController* controller = owner.Get();
    return controller && controller->IsOnBoarding;
  }
};

// Enemies in an army entry: the units and balloons on it and under it.
int CountUnits(const eng::GameObject& entry) {
  return static_cast<int>(entry.GetComponentsInChildren<WaveTarget>().size() +
                          entry.GetComponentsInChildren<WaveBalloon>().size());
}

}  // namespace

EnemyController* EnemyController::Instance() { return g_instance.Get(); }

bool EnemyController::levelCompleted() { return GameManager::IsGameOver || GameManager::IsGameWin; }

void EnemyController::Awake() {
  g_instance = this;
  BattleHooks::waveIsOnBoarding = OnBoardingHook{this, this};
}

void EnemyController::Start() {
  TotalEnemy = 0;
  if (GameManager* manager = GameManager::Instance())
    for (const auto& entry : manager->ArmyGroup)
      if (const eng::GameObject* unit = entry.Get()) TotalEnemy += CountUnits(*unit);
  TotalEnemy += Additional;
}

void EnemyController::OnDestroy() {
  const OnBoardingHook* hook = BattleHooks::waveIsOnBoarding.target<OnBoardingHook>();
  if (hook && hook->address == this) BattleHooks::waveIsOnBoarding = nullptr;
}

// ---- counting -------------------------------------------------------------------------------

void EnemyController::WaveCreated() {
  LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  const LevelPatternGenerator::Table table = generator ? generator->_currentWaveInfo() : nullptr;
  TotalEnemy = table ? table->TotalEnemies() : 0;
  GameManager* manager = GameManager::Instance();
  // Only what can report a death counts: an object with neither a unit's nor a balloon's
  // behaviour would keep its wave from ever clearing.
  CurrentWave = 0;
  if (manager)
    for (const auto& entry : manager->ArmyGroup) {
      const eng::GameObject* unit = entry.Get();
      if (!unit) continue;
      if (unit->GetComponentInChildren<WaveTarget>(true) || unit->GetComponentInChildren<WaveBalloon>(true)) {
        ++CurrentWave;
      } else if (warnedInert_ != unit->name) {
        warnedInert_ = unit->name;
        eng::log::Warning("Released \"" + unit->name +
                          "\" has no enemy unit or balloon behaviour; its wave is cleared without it");
      }
    }
  WaveDeathCount = 0;
  waveCleared_ = false;

  // The units hero soldiers look for: the living ones of earlier waves and the new wave's.
  std::erase_if(TotalTargets, [](const eng::Handle<WaveTarget>& t) { return !t || !t->IsAlive; });
  if (manager)
    for (const auto& entry : manager->ArmyGroup)
      if (const eng::GameObject* unit = entry.Get())
        for (WaveTarget* target : unit->GetComponentsInChildren<WaveTarget>())
          TotalTargets.emplace_back(target);

  // A wave without units is cleared as it is released; no death would ever say so.
  if (CurrentWave == 0 && !levelCompleted()) RefreshDeathCount();
}

void EnemyController::AddEnemy(int Enemies) { TotalEnemy += Enemies; }

void EnemyController::AddOneDeath() {
  ++WaveDeathCount;
  ++DeathCount;
  if (GameManager::IsGameOver || GameManager::IsGameWin) return;
  RefreshDeathCount();
}

void EnemyController::RefreshDeathCount() {
  if (UIManager* ui = UIManager::Instance()) {
    // A level with nothing to kill is complete; the quotient would be NaN or infinite.
    ui->SetSlider(TotalEnemy > 0 ? static_cast<float>(DeathCount) / static_cast<float>(TotalEnemy) : 1.0f);
  }
  if (RemoteConfigLoader::IsWaveLevelMode()) {
    GameEvents::EnemyDefeated(WaveDeathCount, CurrentWave);
  } else {
    GameEvents::EnemyDefeated(DeathCount, TotalEnemy);
  }

  const LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  if (generator && generator->TimedWave() && DeathCount >= TotalEnemy) {
    // The onboarding's fire-rate panel takes over here once onboarding exists.
    if (!IsOnBoarding) GameWon();
    return;
  }
  // Deaths after the clear (units spawned by units, a boss's helpers) belong to no wave: the
  // wave is cleared once, until the next release.
  if (WaveDeathCount < CurrentWave || waveCleared_) return;
  waveCleared_ = true;
  // The onboarding level outside the wave-level mode ends on its fire-rate panel, which comes
  // with onboarding.
  if (IsOnBoarding && !RemoteConfigLoader::IsWaveLevelMode()) return;
  ++completedWaves;
  StartCoroutine(WaveClearedSequence());
}

eng::Sequence EnemyController::WaveClearedSequence() {
  // The reward dragon's flight comes first; the next step runs on the frame after it lands.
  while (BattleHooks::DragonIsFlying()) co_await eng::WaitFrames{1};
  TryShowMystery();
}

// ---- the end of a wave ----------------------------------------------------------------------

namespace {
bool HasRemainingWaves() {
  const LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  return generator && generator->HasRemainingWaves();
}
}  // namespace

void EnemyController::TryShowMystery() {
  const UpgradebaleCardsConfig& cards = RemoteConfigLoader::UpgradebaleCards;
  const eng::Handle<EnemyController> self(this);
  // The pop-up may close after this battle is gone.
  auto onClosed = [self] {
    if (EnemyController* controller = self.Get()) controller->TryShowBoosters();
  };
  if (cards.IsEnabled && RemoteConfigLoader::MatchesRate(completedWaves, cards.MysteryPrizeRate)) {
    UIEvents::ShowOnMysteryLoot(onClosed);
    return;
  }
  const int level = DataManager::CurrentLevel();
  if (cards.IsEnabled && !HasRemainingWaves() &&
      (level == 0 || (DataManager::ShouldReceiveFreeMystery() && level >= 0))) {
    UIEvents::ShowOnMysteryLoot(onClosed);
    return;
  }
  TryShowBoosters();
}

void EnemyController::TryShowBoosters() {
  if (RemoteConfigLoader::IsWaveLevelMode() &&
      RemoteConfigLoader::MatchesRate(completedWaves, RemoteConfigLoader::SkardenLevels.PopUpRate) &&
      HasRemainingWaves()) {
    const eng::Handle<EnemyController> self(this);
    BattleHooks::ShowCard([self] {
      if (EnemyController* controller = self.Get()) controller->NextWaveOrWin();
    });
    return;
  }
  NextWaveOrWin();
}

void EnemyController::NextWaveOrWin() {
  if (HasRemainingWaves()) {
    LevelPatternGenerator::Instance()->StartNextWave();
  } else {
    GameWon();
  }
}

void EnemyController::GameWon() {
  if (GameManager* manager = GameManager::Instance()) manager->OnGameWin();
}

void EnemyController::UpdateForResults() {
  if (DeathCount < TotalEnemy) return;
  if (UIManager* ui = UIManager::Instance()) ui->ShowGameWinPanel(0.0f);
}

// ---- targets --------------------------------------------------------------------------------

WaveTarget* EnemyController::NearestTarget(const glm::vec3& FromPosition) const {
  if (TotalTargets.empty()) return nullptr;
  float best = 100000.0f;
  std::size_t index = 0;
  for (std::size_t i = 0; i < TotalTargets.size(); ++i) {
    const WaveTarget* target = TotalTargets[i].Get();
    if (!target || !target->IsAlive) continue;
    const float distance = glm::distance(FromPosition, target->gameObject()->transform().position());
    if (distance < best) {
      best = distance;
      index = i;
    }
  }
  return TotalTargets[index].Get();
}

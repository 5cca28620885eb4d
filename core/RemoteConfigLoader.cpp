#include "core/RemoteConfigLoader.h"

#include "core/BattleHooks.h"
#include "core/LevelHooks.h"
#include "core/ScreenHooks.h"

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"

::CardsConfig RemoteConfigLoader::CardsConfig{};
::RevampConfig RemoteConfigLoader::RevampConfig{};
::LevelMapConfig RemoteConfigLoader::LevelMapConfig{};
UpgradebaleCardsConfig RemoteConfigLoader::UpgradebaleCards{};
SkardenLevelsConfig RemoteConfigLoader::SkardenLevels{};
::EnemyVisualsRevamp RemoteConfigLoader::EnemyVisualsRevamp{};

namespace {
eng::ResetHook resetHook{[] {
  RemoteConfigLoader::CardsConfig = CardsConfig{};
  RemoteConfigLoader::RevampConfig = RevampConfig{};
  RemoteConfigLoader::LevelMapConfig = LevelMapConfig{};
  RemoteConfigLoader::UpgradebaleCards = UpgradebaleCardsConfig{};
  RemoteConfigLoader::SkardenLevels = SkardenLevelsConfig{};
  RemoteConfigLoader::EnemyVisualsRevamp = EnemyVisualsRevamp{};
}};
}  // namespace

void RemoteConfigLoader::Awake() {
  if (Instance() == this) {
    eng::DontDestroyOnLoad(gameObject());
  } else {
    eng::Destroy(gameObject());
  }
}

void RemoteConfigLoader::Init(const std::function<void()>& onDone) {
  // 1. The records.
  GetReleaseConfig();
  // 2. The enemy stats of the mode, before any unit exists.
  if (LevelHooks::OverrideEnemiesFromRemote) LevelHooks::OverrideEnemiesFromRemote();
  // 3. Every screen of the mode, once the mode switches are known.
  if (ScreenHooks::InstantiateAllScreens) ScreenHooks::InstantiateAllScreens();
  // 4. The level pattern generator binds the mode's tables and prepares the first level.
  if (LevelHooks::InitialiseGenerator) LevelHooks::InitialiseGenerator();
  // 5. The upgrade shop's tables from the remote record.
  BattleHooks::OverrideUpgradeValues();
  // 6. Done.
  if (onDone) onDone();
}

void RemoteConfigLoader::GetReleaseConfig() {
  eng::log::Info("===== REMOTE CONFIG LOADED =====");
  RevampConfig = eng::Pallimor::GetItemOrDefault<::RevampConfig>();
  LevelMapConfig = eng::Pallimor::GetItemOrDefault<::LevelMapConfig>();
  CardsConfig = eng::Pallimor::GetItemOrDefault<::CardsConfig>();
  SkardenLevels = eng::Pallimor::GetItemOrDefault<SkardenLevelsConfig>();
  UpgradebaleCards = eng::Pallimor::GetItemOrDefault<UpgradebaleCardsConfig>();
  // The revamp is always on, except in the wave-level mode, whatever the remote value says.
  RevampConfig.IsEnabled = true;
  if (SkardenLevels.IsEnabled) RevampConfig.IsEnabled = false;
}

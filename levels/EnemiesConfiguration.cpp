/*
 * Holds the enemy stats behind a single global handle and looks them up by kind name. The first
 * component to awake takes the handle and installs the LevelHooks callback, through which the list
 * can later be replaced. FetchValue returns pointers into that list, so they must not be kept
 * across a replacement.
 */
#include "levels/EnemiesConfiguration.h"

#include "core/LevelHooks.h"
#include "core/RemoteConfigLoader.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace {
eng::Handle<EnemiesConfiguration> g_instance;
eng::ResetHook g_reset{[] { g_instance.Reset(); }};
}  // namespace

EnemiesConfiguration* EnemiesConfiguration::Instance() { return g_instance.Get(); }

std::vector<EnemyConfig> EnemiesConfiguration::BuiltInConfigs() {
  // Name, Damage, Health, Speed, CoinOnDestroy, ScaleModifier.
  return {
      {"Base", 25, 50, 3, 2, 0.55f},       {"Sword", 50, 100, 2.5f, 5, 0.75f},
      {"Shield", 400, 1000, 2.5f, 10, 1},  {"Giant", 125, 250, 2, 30, 2},
      {"Archer", 100, 3000, 2, 5, 1},      {"Trebuchet", 100, 3000, 2.5f, 20, 1.5f},
      {"Cavalier", 100, 6000, 2.5f, 5, 1}, {"Baloon", 500, 1000, 35, 50, 200},
      {"Armor", 25, 400, 2.5f, 15, 0.5f},  {"Thief", 35, 80, 5, 3, 1},
      {"Cannon", 250, 7500, 2.5f, 21, 1},  {"Boss1", 5000, 30000, 2.5f, 30, 3.5f},
      {"Boss2", 500, 10000, 3, 30, 3.5f},
  };
}

void EnemiesConfiguration::Awake() {
  // A handle whose object is gone yields null, so a later configuration can take over.
  if (EnemiesConfiguration* live = Instance(); live && live != this) {
    eng::Destroy(gameObject());
    return;
  }
  g_instance = this;
  eng::GameObject* root = gameObject();
  while (root->parent()) root = root->parent();
  // Marks the outermost ancestor, which covers a configuration nested under other objects.
  eng::DontDestroyOnLoad(root);
  // Looks the instance up when called, so a late call finds null and does nothing.
  LevelHooks::OverrideEnemiesFromRemote = [] {
    if (EnemiesConfiguration* configuration = Instance()) configuration->OverrideFromRemote();
  };
}

void EnemiesConfiguration::OnDestroy() {
  // A destroyed duplicate leaves the hook alone, because the handle still names the live
  // configuration.
  if (g_instance.Get() == this || !g_instance) LevelHooks::OverrideEnemiesFromRemote = nullptr;
}

const EnemyConfig* EnemiesConfiguration::FetchValue(EnemyType type) const {
  const std::string_view name = EnemyTypeName(type);
  for (const EnemyConfig& config : EnemyConfigs)
    if (config.Name == name) return &config;
  return nullptr;
}

void EnemiesConfiguration::OverrideFromRemote() {
  if (!RemoteConfigLoader::IsWaveLevelMode()) return;
  // Replaces the whole list without merging: a kind absent from the content list then gets nullptr
  // from FetchValue.
  EnemyConfigs = SkardenEnemiesConfig;
  if (EnemyConfigs.empty())
    eng::log::Warning(
        "EnemiesConfiguration: the wave-level mode's stat list is empty; no enemy kind has stats");
}

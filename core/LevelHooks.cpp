#include "core/LevelHooks.h"

#include "platform/base/Reset.h"

// Defined here, not inline, so that every user links this file and its reset.
std::function<void()> LevelHooks::OverrideEnemiesFromRemote;
std::function<void()> LevelHooks::InitialiseGenerator;
std::function<void()> LevelHooks::StartNextWave;
std::function<void()> LevelHooks::ClearWave;
std::function<std::optional<int>()> LevelHooks::CurrentWave;

namespace {
eng::ResetHook resetHook{[] {
  LevelHooks::OverrideEnemiesFromRemote = nullptr;
  LevelHooks::InitialiseGenerator = nullptr;
  LevelHooks::StartNextWave = nullptr;
  LevelHooks::ClearWave = nullptr;
  LevelHooks::CurrentWave = nullptr;
}};
}  // namespace

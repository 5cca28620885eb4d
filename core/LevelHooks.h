#pragma once
// The calls core makes into the levels library, which sits above it: the levels objects fill
// these when they are created and empty them when they go, so an empty hook means the object is
// absent and the call is skipped. A world reset empties them all.
#include <functional>
#include <optional>

class LevelHooks {
 public:
  LevelHooks() = delete;

  // Start-up, step 2 of RemoteConfigLoader::Init: the enemy stats of the mode.
  static std::function<void()> OverrideEnemiesFromRemote;
  // Start-up, step 4: binds the mode's tables and prepares the first level.
  static std::function<void()> InitialiseGenerator;
  // Releases the oldest prepared wave.
  static std::function<void()> StartNextWave;
  // Clears the wave in play, each unit struck down as by a killing blow.
  static std::function<void()> ClearWave;
  // Waves released in this level, or nullopt while no generator exists.
  static std::function<std::optional<int>()> CurrentWave;
};

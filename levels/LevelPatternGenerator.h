#pragma once
// Turns the current level's wave table into units: picks the table, prepares each wave ahead as
// inactive clones laid out on the formation grid (three frames per unit), releases the oldest
// prepared wave when asked, starts timed waves on their own, and clears or destroys units.
// Kept across scene loads once initialised; its units and the kinds' templates are its children.
//
// Releases and preparations are bound to what they were started for: a release waits for the
// wave being prepared (or about to be) and takes only a complete one; a level reset
// (DestroyAllUnits) cancels the preparations and timed starts of the level before it; a release
// or timed start asked for by a battle that has gone since does nothing.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SingletonMB.h"
#include "levels/EnemyDataSO.h"
#include "levels/WaveDataSO.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

class LevelPatternGenerator : public SingletonMB<LevelPatternGenerator> {
 public:
  using Table = std::shared_ptr<const WaveDataSO>;
  using Units = std::vector<eng::Handle<eng::GameObject>>;

  // ---- content ---------------------------------------------------------------------------
  Table _DebugWave;  // when set, played at every level
  Table _tutorialWave;
  Table _skardenTutorialWave;
  glm::vec3 StartPosition{0.0f};  // the grid's origin
  glm::vec3 SkardenStartPosition{0.0f};
  float XSpacing = 2.0f;  // across, between columns
  float YSpacing = 2.5f;  // along the path, between rows
  int MaxWidth = 20;      // columns; MaxWidth / 2 is the centre
  std::shared_ptr<const EnemyDataSO> EnemyData;
  std::shared_ptr<const EnemyDataSO> RevampedEnemyData;
  std::vector<Table> _WaveDefinitions;  // one per level
  std::vector<Table> _SkardenWaveDefinitions;

  // ---- state -----------------------------------------------------------------------------
  // Waves released in this level; also the index of the next wave to prepare.
  int currentWave = 0;
  // While true, a running preparation places its remaining units without pausing.
  bool ForceFinish = false;

  void Awake() override;

  // Start-up: binds the mode's tables, subscribes to the win and the main menu, and (outside
  // the wave-level mode, or on its first run) prepares the first level 2.5 s later.
  void Initialise();
  // Destroys every unit, restarts the level at wave 0 and prepares it 0.5 s later (real time).
  void StartLoadingNextLevel();
  // Releases the oldest prepared wave (see above), then prepares the next one.
  void StartNextWave();
  // Prepares the wave at index currentWave.
  void InstatiateNextWave();
  // Kills the released wave, one enemy a frame.
  void ClearWave();
  // Kills the released units whose depth (z) is greater than posZ.
  void ClearAfter(float posZ);
  // Destroys every prepared and released unit; the kinds' templates stay.
  void DestroyAllUnits();
  // Parks `holder` under the generator and clones the template (by name) into it, inactive. A
  // template that is not registered logs an error and gives an empty object of that name.
  eng::GameObject* InstantiateHolder(const std::string& templateName, eng::GameObject* holder);

  // The prepared template of a kind of a table: made once, scaled by the kind's stats, remade
  // when destroyed. nullptr without a generator object.
  eng::GameObject* Template(const EnemyDataSO& table, const EnemyDefinition& definition);

  // The table the current level plays, worked out afresh on each use; nullptr when there is
  // none to play.
  Table _currentWaveInfo() const;
  int TotalWaves() const;
  bool TimedWave() const;
  bool HasRemainingWaves() const;

  // Where a cell stands: (x + XSpacing (X - MaxWidth / 2), y, z - YSpacing Y).
  glm::vec3 GridPosition(const CellDefinition& cell) const;

  // Onboarding runs on the wave-level mode's first run.
  static bool IsOnBoarding();

  // The released wave, the waves prepared (oldest first) and released units still alive.
  const Units& CurrentWaveUnits() const { return _currentWave; }
  int PreparedWaveCount() const { return static_cast<int>(_spawnedWaves.size()); }
  // A wave is being prepared.
  bool Preparing() const;
  int ReleasedUnitsAlive() const;

 protected:
  void OnDestroySpecific() override;

 private:
  struct PreparedWave {
    Units units;
    bool complete = false;
  };
  struct CachedTemplate {
    const EnemyDataSO* table;
    EnemyType type;
    eng::Handle<eng::GameObject> object;
    std::string templateName;
  };

  eng::Sequence InitialiseSequence();
  eng::Sequence LoadLevelSequence(std::uint64_t generation);
  eng::Sequence PrepareSequence(std::uint64_t generation);
  eng::Sequence ReleaseSequence(eng::ObjectRef battle);
  eng::Sequence AutoStartWave(float timer, std::uint64_t generation, eng::ObjectRef battle);
  eng::Sequence ClearWaveSequence();
  eng::GameObject* MakeUnit(const CachedTemplate& kind, const glm::vec3& position);
  bool LoadPending() const { return loadScheduled_ && loadGeneration_ == generation_; }
  void ScheduleLoad() {
    loadScheduled_ = true;
    loadGeneration_ = generation_;
  }
  void SyncForceFinish() { ForceFinish = waitingReleases_ > 0; }
  static bool IsBoss(int releasedBefore);

  std::deque<PreparedWave> _spawnedWaves;
  Units _currentWave;
  Units released_;  // every unit released in this level, for the count of the living
  std::vector<CachedTemplate> templates_;
  std::uint64_t generation_ = 0;  // bumped by each DestroyAllUnits
  int waitingReleases_ = 0;
  // A level load will prepare wave 0 of this generation; a level reset drops it.
  bool loadScheduled_ = false;
  std::uint64_t loadGeneration_ = 0;
  std::uint64_t loadsStarted_ = 0;
  bool initialised_ = false;
  mutable int warnedReplacement_ = 0;
};

#pragma once
// The battle's book-keeper: how many enemies the level and the wave hold, every death reported,
// the level bar and the defeat counter, and what a cleared wave leads to (a mystery reward, a
// defence card offer, the next wave, or the win). It lives on the flow controller's object.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "levels/WaveTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

class EnemyController : public eng::Component {
 public:
  // The wave progress of the loaded battle, or nullptr.
  static EnemyController* Instance();

  int TotalEnemy = 0;      // enemies to kill for the level
  int CurrentWave = 0;     // units released for the current wave
  int WaveDeathCount = 0;  // deaths since the current wave was released
  int DeathCount = 0;      // deaths since the scene started
  bool IsOnBoarding = false;
  int Additional = 0;  // content, or 60 from LevelEnemyDecider
  // The units NearestTarget searches: each release drops the dead and adds the new wave's.
  std::vector<eng::Handle<WaveTarget>> TotalTargets;
  int completedWaves = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The generator released a wave (ArmyGroup is the new wave's); a wave without units is
  // cleared at once.
  void WaveCreated();
  void AddEnemy(int Enemies);
  void AddOneDeath();
  void RefreshDeathCount();
  // The nearest living unit of TotalTargets (the first entry when none lives; nullptr when the
  // list is empty).
  WaveTarget* NearestTarget(const glm::vec3& FromPosition) const;
  void TryShowMystery();
  void TryShowBoosters();
  void GameWon();
  void UpdateForResults();

  int CompletedWaves() const { return completedWaves; }
  static bool levelCompleted();

 private:
  eng::Sequence WaveClearedSequence();
  void NextWaveOrWin();

  // The current wave has been counted as cleared; a release clears it.
  bool waveCleared_ = false;
  // The last released object that could not be counted, warned about once.
  std::string warnedInert_;
};

#pragma once
// Difficulty by level, from two remotely replaceable lists: the balance list gives the divisor
// of the enemies' bonus health for the current level, the nerf list gives per level number a
// health multiplier and a wave-table replacement. Both lists are fetched once, when the
// publisher services finish their start-up.
#include <vector>

#include "core/SingletonMB.h"
#include "levels/LevelBalanceConfig.h"
#include "levels/LevelNerfConfig.h"

class LevelBalanceController : public SingletonMB<LevelBalanceController> {
 public:
  // (85, 0.25), (10, 2), (20, 1.5), (30, 1.2), (40, 0.85), (60, 0.5): unsorted until the
  // remote step runs, as shipped.
  static std::vector<LevelBalanceConfig> BuiltInBalance();

  std::vector<LevelBalanceConfig> _balanceConfigs = BuiltInBalance();
  std::vector<LevelNerfConfig> _nerfedLevels;

  void Awake() override;

  // The Division of the first entry whose LevelCutOff is above DataManager::CurrentLevel(), or of
  // the last entry when none is.
  float GetModifier() const;
  // The health multiplier of level number `level`: its first nerf entry's, or 1 when there is
  // none or it is 0 or below.
  float ModifyDifficulty(int level) const;
  // True, with the replacement level number, when the first nerf entry of `level` replaces it;
  // otherwise false with replacementLevel = level.
  bool ShouldReplace(int level, int& replacementLevel) const;

  // The two init-finished handlers, in their order (public for tests).
  void ApplyRemoteBalance();
  void ApplyRemoteNerfs();

 protected:
  void OnDestroySpecific() override;
};

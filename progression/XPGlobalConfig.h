#pragma once
// The experience thresholds: entry L of XPForNextLevel is the experience that takes the castle
// from level L to L + 1, so the maximum level is the number of entries.
#include <vector>

class XPGlobalConfig {
 public:
  std::vector<int> _xpForNextLevel;  // content
  std::vector<int> XPForNextLevel;   // the run's copy, made by Load

  // XPForNextLevel becomes a copy of _xpForNextLevel.
  void Load() { XPForNextLevel = _xpForNextLevel; }
  // Replaces the authored thresholds; they take effect at the next Load.
  void SetLevelXP(std::vector<int> xp) { _xpForNextLevel = std::move(xp); }
};

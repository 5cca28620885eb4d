#pragma once
// Fetches the remote records into six static slots at start-up, and says which game modes they
// switch on. The slots hold fresh default records from static initialisation until
// GetReleaseConfig fills them (and again after a world reset).
//
// The loader survives scene loads; a second loader object destroys itself at creation, so the
// slots keep what the first one fetched.
#include <functional>

#include "core/CardsConfig.h"
#include "core/EnemyVisualsRevamp.h"
#include "core/LevelMapConfig.h"
#include "core/RevampConfig.h"
#include "core/SingletonMB.h"
#include "core/SkardenLevelsConfig.h"
#include "core/UpgradebaleCardsConfig.h"

class RemoteConfigLoader : public SingletonMB<RemoteConfigLoader> {
 public:
  // The slots are named like their records, so the record types are spelled with "::" here.
  // Defined out of line, so that every user links the loader's file and its reset.
  static ::CardsConfig CardsConfig;
  static ::RevampConfig RevampConfig;
  static ::LevelMapConfig LevelMapConfig;
  static UpgradebaleCardsConfig UpgradebaleCards;
  static SkardenLevelsConfig SkardenLevels;
  static ::EnemyVisualsRevamp EnemyVisualsRevamp;

  void Awake() override;

  // The start-up sequence, in order; onDone (when given) runs last.
  void Init(const std::function<void()>& onDone);

  // Logs "===== REMOTE CONFIG LOADED =====", fetches the records into their slots and settles
  // the revamp switch: on, unless the wave-level mode is on.
  static void GetReleaseConfig();

  // The raw switches; the wave-level and upgradable-cards modes may both be on.
  static bool IsWaveLevelMode() { return SkardenLevels.IsEnabled; }
  static bool IsUpgradableCardsMode() { return UpgradebaleCards.IsEnabled; }
  static bool IsRevampMode() { return RevampConfig.IsEnabled; }
  // The level map shows in the revamped game unless upgradable cards replace it.
  static bool IsLevelMapMode() { return RevampConfig.IsEnabled && !UpgradebaleCards.IsEnabled; }

  // Whether `count` falls on a cadence of `rate`: count % rate == 0, where a rate of -1 matches
  // every count and a rate of 0 matches only a count of 0 (the remainder is the count itself).
  static bool MatchesRate(int count, int rate) {
    if (rate == -1) return true;
    if (rate == 0) return count == 0;
    return count % rate == 0;
  }
};

#pragma once
// Tester shortcuts in the in-game editor registry, registered when the manager starts, in this
// order: the entry "Coins" and its button "Coins/+1000", "XP" and "XP/+1000" (the total
// experience over every level), "CARDS" and "CARDS/+1000" (the first card's copies; a write
// gives every enabled card that many), then the buttons "ADD CHEST", "10s CHEST" and
// "KILL WAVE". Each goes through the game's own operations.
//
// Two further buttons do what the chest views will do, so a script can drive a chest from slot
// to loot: "Chests/UNLOCK" starts the unlock of the chest the home screen would offer, and
// "Chests/OPEN" opens the lowest ready slot at the castle level and raises
// ChestEvents::ShowOnChestOpening with its loot.
//
// Lives in the start-up scene, kept across scene loads; a second one destroys its object.
#include <string>

#include "core/SingletonMB.h"

class CheatManager : public SingletonMB<CheatManager> {
 public:
  void Awake() override;
  void Start() override;

  // ChestsManager::CollectNewChest; nothing while no chest manager exists.
  void AddChest();
  // LevelPatternGenerator::ClearWave; nothing while no generator exists.
  void KillWave();
  // Moves the running unlock's start so that exactly 10 s remain (with none running, 10 s later
  // than the stored start), and logs the dates as errors.
  void SetChest10sec();
  int GetAllCardShard();
  void SetAllCardShard(int value);
  int GetCardShard(const std::string& ID);
  void SetCardShard(const std::string& ID, int value);
  // A currency entry named `id` for that card's copies, with its "+1000" button.
  void AddCardToCurrencies(const std::string& id);
  // Coins become `v`; the HUD's counter, when there is one, is refreshed.
  void SetValue(int v);
  // The thresholds of the levels below the current one (those that exist) plus the experience.
  int GetTotalXP();
  // Levels taken from `xp` from level 0 while a threshold exists and is covered; the level and
  // the rest are stored, then CardEvents::ShowOnXPChanged(0) (no level-up event).
  void SetTotalXP(int xp);

  // The chest views' operations (see above).
  void UnlockNextChest();
  void OpenReadyChest();

 protected:
  void OnDestroySpecific() override;
};

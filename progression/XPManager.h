#pragma once
// The castle level for the whole run: experience from card upgrades fills the threshold of the
// present level, and a full threshold raises the level by one (at most one per AddXP). A level-up
// refills the live castle with the shop's health for the new level, raises CardEvents::OnLevelUp
// and sends the analytics event "LevelUp_<level>". Levels count from 0; the bar shows level + 1.
//
// Created in the start-up scene and kept across scene loads; a second manager destroys its
// object. It fills BattleHooks::castleLevel (the castle's model, the shop's health in the
// upgradable-cards mode) and DeckManager::AddXP (a card upgrade's experience).
#include "core/SingletonMB.h"
#include "progression/XPGlobalConfig.h"
#include "progression/XPSave.h"

class XPManager : public SingletonMB<XPManager> {
 public:
  XPGlobalConfig Config;  // content; set before the object wakes
  XPSave Save;

  void Awake() override;

  int CurrentLevel() const { return Save.Level(); }
  int CurrentXp() const { return Save.Amount(); }
  int MaxLevel() const { return static_cast<int>(Config.XPForNextLevel.size()); }
  // A stored level beyond the thresholds counts as the maximum level.
  bool IsMaxLevel() const { return Save.Level() >= MaxLevel(); }
  // The threshold of the present level; 0 at the maximum level.
  int TotalXPForNextLevel() const;
  // The threshold minus the experience, never below 0; 0 at the maximum level.
  int XPMissingForNextLevel() const;
  bool CanLevelUp() const { return !IsMaxLevel() && XPMissingForNextLevel() <= 0; }

  // Adds experience (clamped to the 32-bit range; a negative amount takes experience away but
  // never below 0), raises CardEvents::ShowOnXPChanged(amount), then gains one level when the
  // threshold is covered.
  void AddXP(int amount);

 protected:
  void OnDestroySpecific() override;
};

#pragma once
// A light view of one card for the screens and the battle: made afresh by each request, never
// kept by the manager. Two views of the same card share its save.
#include <memory>

#include "cards/DeckCardSave.h"
#include "cards/DeckGlobalConfig.h"

class DeckManager;

class DeckCardInstance {
 public:
  DeckGlobalConfig::Card Config;
  std::shared_ptr<DeckCardSave> Save;
  DeckManager* Manager = nullptr;

  bool IsSelected() const;
  void Select() const;
  void AddCardsAmount(int amount) const;
  bool IsUnlocked() const;

  // The 0-based row of the shared level table the card stands at: its saved level plus its
  // rarity's start level. Battle stats come from the curves at this level.
  int GetRealLevel() const;
  bool IsLevelMax() const;

  // Copies come from the saved level's row; coins and experience from the real level's row.
  int UpgradeCardsNeeded() const;
  bool HasEnoughCardsToUpgrade() const;
  int UpgradePrice() const;
  bool HasEnoughMoneyToUpgrade() const;
  int MoneyNeededToUpgrade() const;
  bool CanUpgrade() const;
  // One level-up when affordable: copies spent, level stored, experience granted, then coins
  // taken. Nothing otherwise.
  void DoUpgrade() const;
  int XPGainForNextLevel() const;

 private:
  // The level-table row at `index`, or nullptr past its end (or before it).
  const DeckGlobalConfig::LevelConfig* Row(int index) const;
};

#pragma once
// The battle's heads-up display. What the flow controller reads of it: the level number shown to
// the player and the coins.
#include "platform/scene/Component.h"

class UIManager : public eng::Component {
 public:
  // The HUD of the loaded battle, or nullptr.
  static UIManager* Instance();

  // The current level plus one: 0 during the very first battle.
  static int CurrentLevelNumber();
  // The player's coins, read and written straight through the progress store.
  static int Coins();
  static void SetCoins(int value);

  void Awake() override;
};

#pragma once
// The army of a fixed-layout level: one of ten prepared enemy groups, picked by the level
// number, placed under this object and handed to the flow controller before the wave progress
// counts it. Every 50 levels, numbers 20 and 40 also count 60 extra enemies.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GameManager;
class UIManager;

class LevelEnemyDecider : public eng::Component {
 public:
  // Content: ten group templates (by name) and their boss-fight progressions, in percent.
  std::vector<std::string> LevelEnemies;
  std::vector<int> ProgressionNumber;
  eng::Handle<GameManager> gm;
  eng::Handle<UIManager> uIManager;
  int a = 0;  // the chosen group, 1 to 10

  void Awake() override;
};

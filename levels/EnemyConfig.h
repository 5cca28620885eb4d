#pragma once
// The stats of one enemy kind.
#include <string>

struct EnemyConfig {
  std::string Name;            // the kind's name, exact and case-sensitive
  float Damage = 0.0f;         // truncated to an integer by the unit
  float Health = 0.0f;         // truncated to an integer by the unit
  float Speed = 0.0f;          // walking speed, units per second
  int CoinOnDestroy = 0;       // coins paid when the unit dies
  float ScaleModifier = 0.5f;  // uniform scale of the kind's template
};

#pragma once
// A wall in front of the castle that enemies must break through. It does not block the
// navigation mesh: units walk into it and strike it until it breaks, then its bricks fly apart
// and its collider is off.
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class BreakableWalls : public eng::Component {
 public:
  float TotalHealth = 0.0f;               // content at start, unless upgraded
  std::vector<float> UpgradeHealthValue;  // content: health per upgrade step
  bool IsDestroyed = false;
  std::vector<eng::Handle<eng::Rigidbody>> Walls;  // content: the bricks

  void Start() override;
  void Update() override;  // X breaks every wall (a developer shortcut)

  void RefreshUpgradeValue();
  void DeductDamage(float Damage);
  void DestroyWalls();
  // One more wall upgrade step, saved.
  void UpgradeWalls();
};

#pragma once
// Sits on the parent object of a group of units and removes the group once its units are gone.
#include "platform/scene/Component.h"
#include "platform/scene/Sequence.h"

class EnemyGroupChecker : public eng::Component {
 public:
  bool InLoop = false;
  bool Alive = true;

  void Start() override;
  // Called by a dying unit of the group (after it left the group) and every 2 s.
  void OnChildUpdate();
};

#pragma once
// The trigger volume at the castle's gate: an enemy that touches it starts striking the gate.
#include "platform/physics/ContactListener.h"
#include "platform/scene/Component.h"

class CastleGate : public eng::Component, public eng::ContactListener {
 public:
  void OnTriggerEnter(eng::Collider* other) override;
};

#include "battle/CastleGate.h"

#include "battle/Target.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"

void CastleGate::OnTriggerEnter(eng::Collider* other) {
  if (eng::IsDestroyed(other) || other->tag() != "Enemy") return;
  eng::log::Info("Castle Attack");
  // A collider tagged "Enemy" without a unit (a balloon's part, say) is no attacker.
  if (Target* unit = eng::FindInParents<Target>(other)) unit->AttackOncastle();
}

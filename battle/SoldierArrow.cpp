#include "battle/SoldierArrow.h"

#include "battle/Target.h"
#include "core/DamageSource.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Pool.h"
#include "platform/tween/Tween.h"

void SoldierArrow::Fly(const glm::vec3& from, const glm::quat& rotation, Target* unit, float damage) {
  eng::Tweens::KillOf(gameObject());  // nothing of an earlier flight may move this one
  unit_ = unit;
  damage_ = damage;
  inFlight_ = true;
  const std::uint32_t flight = ++flight_;
  transform().SetPosition(from);
  transform().SetRotation(rotation);
  const glm::vec3 to = unit ? unit->transform().position() : from;
  eng::Tweens::Move(transform(), to, kFlightSeconds).OnComplete([this, flight] { Land(flight); });
}

void SoldierArrow::Land(std::uint32_t flight) {
  if (flight != flight_ || !inFlight_) return;  // a completion of an earlier flight
  inFlight_ = false;
  Target* unit = unit_.Get();
  unit_ = nullptr;
  if (unit && unit->IsAlive && !GameManager::IsGameOver) {
    DamageSource::Scope source("Soldier");
    unit->Hit(damage_, true);
  }
  eng::Pool::Release(gameObject());
}

void SoldierArrow::OnDisable() {
  // Returned to the pool (or gone with its archer) mid-flight: that flight lands nowhere.
  inFlight_ = false;
  unit_ = nullptr;
}

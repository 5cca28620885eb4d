#include "weapons/Round.h"

#include <array>

#include "core/DamageSource.h"
#include "levels/WaveTarget.h"
#include "platform/base/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

// Colliders one landing can reach; a landing never needs more than a wave's units.
constexpr int kMaxStruck = 256;

bool IsZero(const glm::vec3& v) { return glm::dot(v, v) < 1e-10f; }

bool IsBelow(const eng::GameObject* go, const eng::GameObject* ancestor) {
  for (const eng::GameObject* p = go->parent(); p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

}  // namespace

// The arrow goes out as it lands, and its effect with it unless the effect leaves it: an effect
// carried by the arrow is left where the arrow landed and goes once its particles are gone.
void Round::PlayFire(eng::ParticleSystem& effect) {
  if (IsBelow(effect.gameObject(), gameObject())) {
    effect.Detach();
    eng::Destroy(effect.gameObject(), effect.duration + effect.startLifetime);
  }
  effect.Play();
}

void Round::Awake() {
  if (arrowType == ArrowType::Firring || arrowType == ArrowType::Multi) speed *= 2.0f;
}

void Round::Update() {
  if (IsZero(hitPoint)) return;
  const glm::vec3 position = transform().position();
  const glm::vec3 toTarget = hitPoint - position;
  const float distance = glm::length(toTarget);
  if (distance < kLandingDistance) Land();
  // Towards the point, never past it.
  const float step = eng::Time::deltaTime() * 0.15f * speed;
  transform().SetPosition(step >= distance ? hitPoint : position + toTarget * (step / distance));
}

void Round::Land() {
  const bool fire = arrowType == ArrowType::Firring || arrowType == ArrowType::TNT;
  if (fire || arrowType == ArrowType::Multi) {
    static std::array<eng::Collider*, kMaxStruck> struck;
    const int count = eng::Physics::OverlapSphereNonAlloc(transform().position(), ExplosionRadius,
                                                          struck.data(), kMaxStruck, EnemiesLayerMask);
    const DamageSource::Scope source("SuperArrow");
    for (int i = 0; i < count; ++i)
      if (WaveTarget* unit = eng::FindInParents<WaveTarget>(struck[static_cast<std::size_t>(i)]))
        unit->Hit(fire ? kFireDamage : damage, true);
    if (fire && FiringParticle) PlayFire(*FiringParticle);
  }
  gameObject()->SetActive(false);
}

void Round::PoolAfterSec() {
  StartCoroutine(
      [this]() -> eng::Sequence {
        co_await eng::WaitGameSeconds{kReturnSeconds};
        gameObject()->SetActive(false);
      },
      true);
}

#include "battle/Soldier.h"

#include "platform/render/SkinnedRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

void Soldier::Start() {
  if (!anim) anim = gameObject()->GetComponent<eng::Animator>();
}

void Soldier::DeductDamage(int damage) {
  if (Health > 0.0f && isAlive) Health -= static_cast<float>(damage);
  if (Health > 0.0f || !isAlive) return;
  isAlive = false;
  if (eng::BakedClipPlayer* baked = BakedAnimator.Get()) {
    baked->Play(DeadAnimation);
    if (DeadMAt.empty()) DeadMAt.assign(3, DeadMaterial);
    if (eng::Renderer* look = renderer.Get()) look->materials = DeadMAt;
  } else {
    if (eng::Animator* animator = anim.Get()) animator->SetBool("IsDead", true);
    if (auto* skinned = gameObject()->GetComponentInChildren<eng::SkinnedRenderer>())
      skinned->SetMaterial(DeadMaterial);
  }
  eng::Destroy(gameObject(), 1.5f);
}

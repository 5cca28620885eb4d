/*
 * Replays a pop-in of the target at each level-up animation event, ending at the scale captured in
 * Awake.
 */
#include "battle/CastleLevelBounce.h"

#include "core/CardEvents.h"

namespace {
// Seconds: a pause at nothing, then the swell back with an overshoot.
constexpr float kBounceDelay = 0.5f;
// With the delay, a bounce ends 1 s after the event.
constexpr float kBounceTime = 0.5f;
}  // namespace

void CastleLevelBounce::Awake() {
  CardEvents::OnLevelUpAnim.Subscribe(this, &CastleLevelBounce::OnLevelUp);
  if (eng::GameObject* target = Target.Get()) _initialScale = target->transform().localScale;
}

void CastleLevelBounce::OnDestroy() {
  CardEvents::OnLevelUpAnim.Unsubscribe(this, &CastleLevelBounce::OnLevelUp);
}

void CastleLevelBounce::OnLevelUp() {
  eng::GameObject* target = Target.Get();
  if (!target) return;
  // Stops a bounce still under way, so two tweens don't drive one scale. The end size is the
  // stored one, as the current scale may be part-way.
  bounce_.Kill();
  target->transform().localScale = glm::vec3(0.0f);
  bounce_ = eng::Tweens::Scale(target->transform(), _initialScale, kBounceTime)
                .SetDelay(kBounceDelay)
                .SetEase(eng::Ease::OutBack);
}

/*
 * Shakes the object's local position and remembers where the shake began, so that a replay can
 * start from the same place.
 */
#include "screens/DoShake.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {
constexpr int kVibrato = 10;
}

void DoShake::OnEnable() {
  if (!PlayOnEnable) return;
  Shake();
}

void DoShake::Shake() {
  eng::Transform& tr = transform();
  if (sequence.IsActive()) {
    sequence.Kill();
    tr.localPosition = rest_;
  }
  // Read after the restore above, since a mid-shake position would become the new resting place.
  rest_ = tr.localPosition;
  const eng::TweenHandle shake =
      eng::Tweens::ShakePosition(tr, Duration, Strength, kVibrato, true).SetDelay(Delay);
  sequence = eng::Tweens::Sequence(gameObject()).SetUpdate(true).Append(shake);
}

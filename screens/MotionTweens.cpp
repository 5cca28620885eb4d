/*
 * Builds the shared scale-in, killing the running sequence first so that it cannot overwrite the
 * starting scale.
 */
#include "screens/MotionTweens.h"

#include "platform/scene/GameObject.h"

namespace motion {

eng::TweenSequence ScaleIn(eng::Transform& tr, const glm::vec3& from, float delay, float duration,
                           const eng::TweenSequence& running) {
  running.Kill();
  // Set directly, so the object already has this scale while the delay runs.
  tr.localScale = from;
  const eng::TweenHandle pop =
      eng::Tweens::Scale(tr, 1.0f, duration).SetEase(eng::Ease::OutBack).SetDelay(delay);
  return eng::Tweens::Sequence(&tr.gameObject()).SetUpdate(true).Append(pop);
}

}  // namespace motion

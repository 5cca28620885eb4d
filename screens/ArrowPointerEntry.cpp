/*
 * Plays a pointer's entrance: Arrow sets the starting pose, then a sequence callback launches the
 * scale and move tweens together.
 */
#include "screens/ArrowPointerEntry.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

void ArrowPointerEntry::OnEnable() {
  if (!PlayOnEnable) return;
  Stop();
  Arrow();
}

void ArrowPointerEntry::OnDestroy() { Stop(); }

void ArrowPointerEntry::Stop() {
  // The sequence goes first, so its callback cannot start new tweens after the other two are
  // killed.
  sequence.Kill();
  scale_.Kill();
  move_.Kill();
}

void ArrowPointerEntry::Arrow() {
  Stop();
  eng::Transform& tr = transform();
  tr.localScale = glm::vec3(1.0f, 1.5f, 1.0f);
  tr.localPosition = StartPosition;
  sequence = eng::Tweens::Sequence(gameObject()).SetUpdate(true).AppendCallback([this] {
    eng::Transform& t = transform();
    scale_ =
        eng::Tweens::Scale(t, 1.0f, Duration).SetDelay(Delay).SetEase(eng::Ease::OutBounce).SetUpdate(true);
    move_ =
        eng::Tweens::LocalMove(t, glm::vec3(0.0f), MoveDuration).SetEase(eng::Ease::OutExpo).SetUpdate(true);
  });
}

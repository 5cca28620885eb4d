#include "screens/DoPunchRotation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {
constexpr int kVibrato = 10;
constexpr float kElasticity = 1.0f;
}  // namespace

void DoPunchRotation::Awake() { rectTransform = gameObject()->GetComponent<eng::ui::RectTransform>(); }

void DoPunchRotation::OnEnable() {
  if (!PlayOnEnable) return;
  PunchRotationTween.Kill();
  PunchRotation();
}

void DoPunchRotation::OnDestroy() { PunchRotationTween.Kill(); }

void DoPunchRotation::PunchRotation() {
  PunchRotationTween.Kill();
  ++punches_;
  eng::Transform& tr = transform();
  tr.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // The completion starts the next punch. Even at zero length that is the next frame's: the
  // tween service never steps a tween in the frame it was made.
  PunchRotationTween = eng::Tweens::PunchRotation(tr, Strength, Duration, kVibrato, kElasticity)
                           .SetDelay(Delay)
                           .SetUpdate(true)
                           .OnComplete([this] { PunchRotation(); });
}

/*
 * Plays the shared scale-in, passing in the sequence of the last run so that a repeated call ends
 * it before the scale jumps again.
 */
#include "screens/UIScaleFeedback.h"

#include "platform/scene/GameObject.h"
#include "screens/MotionTweens.h"

namespace {
constexpr float kPressedScale = 1.2f;
}

void UIScaleFeedback::Awake() { rectTransform = gameObject()->GetComponent<eng::ui::RectTransform>(); }

void UIScaleFeedback::OnEnable() {
  if (!PlayOnEnable) return;
  sequence.Kill();
  Scale();
}

void UIScaleFeedback::Scale() {
  sequence = motion::ScaleIn(transform(), glm::vec3(kPressedScale), Delay, Duration, sequence);
}

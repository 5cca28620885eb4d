/*
 * Plays the pop through motion::ScaleIn, handing it the previous sequence and keeping the one it
 * returns for the next replay.
 */
#include "screens/EntryScaleOutback.h"

#include "platform/scene/GameObject.h"
#include "screens/MotionTweens.h"

void EntryScaleOutback::Awake() { rectTransform = gameObject()->GetComponent<eng::ui::RectTransform>(); }

void EntryScaleOutback::OnEnable() {
  if (!PlayOnEnable) return;
  sequence.Kill();
  Scale();
}

void EntryScaleOutback::Scale() {
  sequence = motion::ScaleIn(transform(), glm::vec3(0.0f), Delay, Duration, sequence);
}

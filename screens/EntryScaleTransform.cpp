/*
 * Plays the scale pop on the object's own transform through motion::ScaleIn, keeping the returned
 * sequence for the next replay.
 */
#include "screens/EntryScaleTransform.h"

#include "screens/MotionTweens.h"

void EntryScaleTransform::Awake() { Transform = &transform(); }

void EntryScaleTransform::OnEnable() {
  if (!PlayOnEnable) return;
  sequence.Kill();
  Scale();
}

void EntryScaleTransform::Scale() {
  sequence = motion::ScaleIn(transform(), glm::vec3(0.0f), Delay, Duration, sequence);
}

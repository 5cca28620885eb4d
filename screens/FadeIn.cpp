/*
 * Replaces a running fade with a new one on the object's CanvasGroup, which is looked up again at
 * each play.
 */
#include "screens/FadeIn.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

void FadeIn::OnEnable() {
  if (!PlayOnEnable) return;
  sequence.Kill();
  Fade();
}

void FadeIn::Fade() {
  sequence.Kill();
  auto* group = gameObject()->GetComponent<eng::ui::CanvasGroup>();
  if (!group) {
    if (!warned_)
      eng::log::Warning(
          std::string("FadeIn on \"").append(gameObject()->name).append("\" has no CanvasGroup to fade"));
    warned_ = true;
    return;
  }
  // Set at once and not by the tween, so the object is already transparent while Delay runs.
  group->alpha = 0.0f;
  const eng::TweenHandle fade = eng::ui::UiTweens::Fade(group, 1.0f, Duration).SetDelay(Delay);
  sequence = eng::Tweens::Sequence(gameObject()).SetUpdate(true).Append(fade);
}

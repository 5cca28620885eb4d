/*
 * Starts tweens of widget properties, each by handing Tweens::To the component as owner, a getter,
 * a setter, the target and the duration. The lambdas capture the component's raw pointer, so they
 * rely on the tween ending with its owner. No start value is passed; the getter is the source for
 * it.
 */
#include "platform/ui/UiTweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {

TweenHandle UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
  return Tweens::To<float>(
      group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration);
}

// Writes alpha alone and leaves red, green and blue as they are. A Color tween on the same graphic
// writes alpha as well, so the two would overwrite each other.
TweenHandle UiTweens::Fade(Graphic* graphic, float alpha, float duration) {
  return Tweens::To<float>(
      graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, alpha,
      duration);
}

TweenHandle UiTweens::Color(Graphic* graphic, const glm::vec4& rgba, float duration) {
  return Tweens::To<glm::vec4>(
      graphic, [graphic] { return graphic->color; }, [graphic](glm::vec4 c) { graphic->color = c; }, rgba,
      duration);
}

TweenHandle UiTweens::FillAmount(Image* image, float amount, float duration) {
  return Tweens::To<float>(
      image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, amount,
      duration);
}

TweenHandle UiTweens::AnchorPos(RectTransform* rect, const glm::vec2& to, float duration) {
  return Tweens::To<glm::vec2>(
      rect, [rect] { return rect->anchoredPosition; }, [rect](glm::vec2 p) { rect->anchoredPosition = p; },
      to, duration);
}

// Touches x only, so it can run beside an AnchorPosY tween on the same rectangle; AnchorPos writes
// both components.
TweenHandle UiTweens::AnchorPosX(RectTransform* rect, float to, float duration) {
  return Tweens::To<float>(
      rect, [rect] { return rect->anchoredPosition.x; }, [rect](float x) { rect->anchoredPosition.x = x; },
      to, duration);
}

TweenHandle UiTweens::AnchorPosY(RectTransform* rect, float to, float duration) {
  return Tweens::To<float>(
      rect, [rect] { return rect->anchoredPosition.y; }, [rect](float y) { rect->anchoredPosition.y = y; },
      to, duration);
}

TweenHandle UiTweens::SizeDelta(RectTransform* rect, const glm::vec2& to, float duration) {
  return Tweens::To<glm::vec2>(
      rect, [rect] { return rect->sizeDelta; }, [rect](glm::vec2 s) { rect->sizeDelta = s; }, to, duration);
}

}  // namespace eng::ui

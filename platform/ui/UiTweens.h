#pragma once
// Tweens of widget properties: colour and alpha of images and texts, the alpha of transparency
// groups, image fill, and the anchored position and size of rectangles. Each dies quietly with
// its widget, like every tween.
#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace eng::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
 public:
  static TweenHandle Fade(CanvasGroup* group, float alpha, float duration);
  static TweenHandle Fade(Graphic* graphic, float alpha, float duration);  // colour alpha only
  static TweenHandle Color(Graphic* graphic, const glm::vec4& rgba, float duration);
  static TweenHandle FillAmount(Image* image, float amount, float duration);
  static TweenHandle AnchorPos(RectTransform* rect, const glm::vec2& to, float duration);
  static TweenHandle AnchorPosX(RectTransform* rect, float to, float duration);
  static TweenHandle AnchorPosY(RectTransform* rect, float to, float duration);
  static TweenHandle SizeDelta(RectTransform* rect, const glm::vec2& to, float duration);
};

}  // namespace eng::ui

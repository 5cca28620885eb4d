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

// Each returns the handle of a new tween owned by the widget's component (see Tweens); durations
// in seconds, alphas and colours 0..1, positions and sizes in canvas units. The widget must not
// be null.
class UiTweens {
 public:
  static TweenHandle Fade(CanvasGroup* group, float alpha, float duration);           // the group's alpha
  static TweenHandle Fade(Graphic* graphic, float alpha, float duration);             // colour alpha only
  static TweenHandle Color(Graphic* graphic, const glm::vec4& rgba, float duration);  // RGBA
  static TweenHandle FillAmount(Image* image, float amount, float duration);          // 0..1
  static TweenHandle AnchorPos(RectTransform* rect, const glm::vec2& to, float duration);
  static TweenHandle AnchorPosX(RectTransform* rect, float to, float duration);
  static TweenHandle AnchorPosY(RectTransform* rect, float to, float duration);
  static TweenHandle SizeDelta(RectTransform* rect, const glm::vec2& to, float duration);
};

}  // namespace eng::ui

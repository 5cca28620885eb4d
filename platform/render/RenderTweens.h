#pragma once
// Tweens of rendering data: a light's intensity and colour, a renderer's colour, a virtual
// camera's field of view. Each is a property tween (Tweens::To) owned by the component it
// writes, so it ends quietly once that component or its object is destroyed; a null target
// gives an empty handle. A camera's position or rotation tweens through its transform
// (Tweens::Move, Tweens::Rotate).
#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace eng {

class Light;
class Renderer;
class VirtualCamera;

class RenderTweens {
 public:
  // To the end value over `duration` game seconds; an empty handle for a null target.
  static TweenHandle LightIntensity(Light* light, float to, float duration);
  static TweenHandle LightColor(Light* light, const glm::vec4& to, float duration);
  static TweenHandle RendererColor(Renderer* renderer, const glm::vec4& to, float duration);
  static TweenHandle RendererFade(Renderer* renderer, float alpha, float duration);  // the colour's alpha
  static TweenHandle CameraFieldOfView(VirtualCamera* camera, float degrees, float duration);
};

}  // namespace eng

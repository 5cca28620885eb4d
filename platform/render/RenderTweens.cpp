/*
 * Each function wraps one field of a component in a getter and a setter and hands them to
 * Tweens::To with that component as owner. The lambdas hold raw pointers, which relies on the
 * tween ending with its owner.
 */
#include "platform/render/RenderTweens.h"

#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"

namespace eng {

TweenHandle RenderTweens::LightIntensity(Light* light, float to, float duration) {
  // Checked first, as the lambdas would dereference null.
  if (!light) return {};
  return Tweens::To<float>(
      light, [light] { return light->intensity; }, [light](float v) { light->intensity = v; }, to, duration);
}

TweenHandle RenderTweens::LightColor(Light* light, const glm::vec4& to, float duration) {
  if (!light) return {};
  return Tweens::To<glm::vec4>(
      light, [light] { return light->color; }, [light](glm::vec4 c) { light->color = c; }, to, duration);
}

// Writes all four channels, so it competes with RendererFade over alpha when both run on one
// renderer.
TweenHandle RenderTweens::RendererColor(Renderer* renderer, const glm::vec4& to, float duration) {
  if (!renderer) return {};
  return Tweens::To<glm::vec4>(
      renderer, [renderer] { return renderer->color; }, [renderer](glm::vec4 c) { renderer->color = c; }, to,
      duration);
}

// Touches alpha alone, leaving red, green and blue to other writers.
TweenHandle RenderTweens::RendererFade(Renderer* renderer, float alpha, float duration) {
  if (!renderer) return {};
  return Tweens::To<float>(
      renderer, [renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; },
      alpha, duration);
}

TweenHandle RenderTweens::CameraFieldOfView(VirtualCamera* camera, float degrees, float duration) {
  if (!camera) return {};
  return Tweens::To<float>(
      camera, [camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; },
      degrees, duration);
}

}  // namespace eng

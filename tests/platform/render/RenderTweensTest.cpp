/*
 * Runs tweens on the fields of a light, a renderer and a virtual camera by stepping whole frames,
 * and checks the values at half-way and at the end. Thirty frames cover half of a one-second
 * tween. A second test checks that a tween stops being active once its target is destroyed.
 */
#include "EngineFixture.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {
class RenderTweening : public EngineTest {};
}  // namespace

TEST_F(RenderTweening, DrivesLightsRenderersAndCamerasToTheirEnds) {
  auto* light = CreateGameObject("DirectionLight")->AddComponent<Light>();
  auto* renderer = CreateGameObject("Gate")->AddComponent<Renderer>();
  auto* camera = CreateGameObject("PowerCamera")->AddComponent<VirtualCamera>();
  RenderTweens::LightIntensity(light, 1.5f, 1.0f).SetEase(Ease::Linear);
  RenderTweens::LightColor(light, {1, 0.5f, 0, 1}, 1.0f);
  RenderTweens::RendererColor(renderer, {1, 0, 0, 1}, 1.0f);
  RenderTweens::CameraFieldOfView(camera, 40.0f, 1.0f).SetEase(Ease::Linear);
  Frames(30);  // half-way
  // Linear easing makes half-way the plain mean: 1 to 1.5 gives 1.25, and 60 to 40 gives 50.
  EXPECT_NEAR(light->intensity, 1.25f, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-2f);
  Frames(30);
  // Exact equality: the last step must land on the end value itself.
  EXPECT_EQ(light->intensity, 1.5f);
  EXPECT_EQ(light->color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(renderer->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(camera->fieldOfView, 40.0f);

  // Half a second is 30 frames; only alpha may change, so red stays 1.
  RenderTweens::RendererFade(renderer, 0.0f, 0.5f);
  Frames(30);
  EXPECT_EQ(renderer->color, glm::vec4(1, 0, 0, 0));
}

TEST_F(RenderTweening, EndsQuietlyWithItsTarget) {
  auto* light = CreateGameObject("Lamp")->AddComponent<Light>();
  const TweenHandle tween = RenderTweens::LightIntensity(light, 3.0f, 1.0f);
  Frames(10);
  ASSERT_TRUE(tween.IsActive());
  Destroy(light);
  Frames(2);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(RenderTweens::LightIntensity(nullptr, 1.0f, 1.0f).IsActive());
}

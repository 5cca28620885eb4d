/*
 * Draws small scenes through a real window and checks the colours that reach the picture. A test
 * places objects with Shape, then calls Draw, which runs an engine frame, renders, saves a
 * screenshot and loads it back into pixels_, w_ and h_; At then reads single pixels from that
 * copy. Expected positions come from CameraRig, as viewport fractions multiplied by the picture's
 * size. Draw has to come first, since it fills the pixels and runs the frame that gives the rig
 * its camera.
 */
#include "platform/window/SceneRenderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <string>

#include "VirtualDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/render/CameraRig.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"

namespace eng::window {
namespace {

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip also returns from SetUp, so the test body does not run and window_ and scene_ stay
    // null, which TearDown accepts.
    if (const char* why = VirtualDisplay::Unavailable()) GTEST_SKIP() << why;
    Engine::Reset();
    WindowOptions options;
    options.width = 180;
    options.height = 390;
    options.vsync = false;
    std::string error;
    window_ = Window::Open(options, error);
    ASSERT_TRUE(window_) << error;
    scene_ = SceneRenderer::Create(error);
    ASSERT_TRUE(scene_) << error;
    auto* camera = CreateGameObject("Camera")->AddComponent<VirtualCamera>();
    camera->fieldOfView = 60.0f;
    RenderSettings::ambientLight = glm::vec4(1.0f);  // full ambient: colours come out as they are
  }
  void TearDown() override {
    // Released in the reverse order of SetUp, so the renderer goes while its window still exists.
    scene_.reset();
    window_.reset();
    Engine::Reset();
  }

  Renderer* Shape(PrimitiveShape shape, glm::vec3 at, glm::vec3 scale, glm::vec4 colour) {
    auto* r = CreateGameObject("Shape")->AddComponent<Renderer>();
    r->shape = shape;
    r->transform().localPosition = at;
    r->transform().localScale = scale;
    r->color = colour;
    return r;
  }

  // Runs a frame (the rig picks its camera), draws and reads the picture back.
  void Draw() {
    Engine::Frame();
    window_->BeginFrame();
    scene_->Draw(window_->letterbox(), window_->drawableWidth(), window_->drawableHeight());
    window_->EndFrame();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("castle-scene-" + std::to_string(getpid()) + ".png"))
            .string();
    ASSERT_TRUE(window_->SaveScreenshot(path));
    window_->Swap();
    int n = 0;
    // The last argument forces three channels, whatever the file holds, so At can step by 3.
    unsigned char* p = stbi_load(path.c_str(), &w_, &h_, &n, 3);
    std::filesystem::remove(path);
    ASSERT_NE(p, nullptr);
    pixels_.assign(p, p + static_cast<std::size_t>(w_) * h_ * 3);
    stbi_image_free(p);
  }
  // The point must lie inside the picture, as nothing checks it. In a picture 180 wide, (10, 2)
  // starts at byte (2 * 180 + 10) * 3 = 1110.
  std::array<int, 3> At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneRenderer> scene_;
  std::vector<unsigned char> pixels_;
  int w_ = 0;
  int h_ = 0;
};

TEST_F(SceneRendererTest, ShapesLandWhereTheRigProjectsThem) {
  // A small pure-green box off to the upper right, as the widgets would see its centre.
  const glm::vec3 at{0.6f, 1.5f, 8.0f};
  Shape(PrimitiveShape::Box, at, glm::vec3(0.4f), {0, 1, 0, 1});
  Draw();
  // The limits start inside out, so the first match sets all four; maxX stays -1 when nothing
  // matches.
  int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const auto c = At(x, y);
      if (c[1] > 200 && c[0] < 80 && c[2] < 80) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
  ASSERT_GE(maxX, 0) << "the box is not drawn";
  const glm::vec3 v = CameraRig::WorldToViewport(at);
  // The limits are whole pixel indices, so their middle lies half a pixel low: columns 10 to 19
  // give 14.5 where the true centre is 15. The tolerance covers that and the rounding at the
  // edges.
  EXPECT_NEAR((minX + maxX) / 2.0f, v.x * static_cast<float>(w_), 1.5f);
  EXPECT_NEAR((minY + maxY) / 2.0f, v.y * static_cast<float>(h_), 1.5f);
}

TEST_F(SceneRendererTest, MaterialsDisabledRenderersAndFog) {
  const glm::vec3 left{-1.0f, 0.0f, 6.0f};
  const glm::vec3 right{1.0f, 0.0f, 6.0f};
  Shape(PrimitiveShape::Sphere, left, glm::vec3(0.8f), {1, 1, 1, 1})->SetMaterial("Dead");
  Renderer* hidden = Shape(PrimitiveShape::Box, right, glm::vec3(0.8f), {1, 0, 0, 1});
  hidden->SetEnabled(false);
  Draw();
  // Captures by reference, so after the second Draw it reads the new picture.
  auto pixel = [&](glm::vec3 world) {
    const glm::vec3 v = CameraRig::WorldToViewport(world);
    return At(static_cast<int>(v.x * static_cast<float>(w_)), static_cast<int>(v.y * static_cast<float>(h_)));
  };
  // Under full ambient light plain white would come out near 255; the two bounds ask for a clear
  // darkening that is still not black.
  const auto dead = pixel(left);
  EXPECT_LT(dead[0], 140);  // white greyed by the dead material
  EXPECT_GT(dead[0], 40);
  const auto sky = pixel(right);
  EXPECT_GT(sky[2], sky[0]);  // the disabled box is not drawn: the sky shows

  // Full fog from 1 unit on: everything takes the fog's colour, the sky included.
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogStartDistance = 0.0f;
  RenderSettings::fogEndDistance = 1.0f;
  RenderSettings::fogColor = {1.0f, 0.0f, 1.0f, 1.0f};
  Draw();
  // Exact values work here, because full fog replaces the surface colour and leaves no shading to
  // allow for.
  EXPECT_EQ(pixel(left), (std::array<int, 3>{255, 0, 255}));
  EXPECT_EQ(pixel(right), (std::array<int, 3>{255, 0, 255}));
}

}  // namespace
}  // namespace eng::window

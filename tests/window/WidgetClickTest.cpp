// A click where a widget is drawn taps that widget through the hit test, whatever the window's
// size: the widget is found in the screenshot's pixels, not from the widget service's numbers.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "VirtualDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WidgetPainter.h"
#include "platform/window/Window.h"

namespace eng::window {
namespace {

// Where the pixels of one colour lie in a screenshot, picture pixels from its top-left.
struct Found {
  int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
  bool any() const { return maxX >= 0; }
  int cx() const { return (minX + maxX) / 2; }
  int cy() const { return (minY + maxY) / 2; }
};

Found FindColour(const std::string& png, int r, int g, int b) {
  Found f;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!pixels) return f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 3;
      if (p[0] == r && p[1] == g && p[2] == b) {
        f.minX = std::min(f.minX, x);
        f.minY = std::min(f.minY, y);
        f.maxX = std::max(f.maxX, x);
        f.maxY = std::max(f.maxY, y);
      }
    }
  stbi_image_free(pixels);
  return f;
}

// A magenta button up and to the left of the middle, and a yellow one elsewhere; each counts.
struct Bench {
  int target = 0;
  int other = 0;
  void Build() {
    GameObject* canvas = CreateGameObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::RectTransform>();
    auto add = [canvas](const char* name, glm::vec2 anchor, glm::vec4 colour, int& count) {
      GameObject* go = CreateGameObject(name, canvas);
      auto* rt = go->AddComponent<ui::RectTransform>();
      rt->SetAnchors(anchor, anchor);
      rt->sizeDelta = {300, 160};
      go->AddComponent<ui::Image>()->color = colour;
      go->AddComponent<ui::Button>()->onClick.AddListener([&count] { ++count; });
    };
    add("Target", {0.3f, 0.7f}, {1, 0, 1, 1}, target);
    add("Other", {0.7f, 0.3f}, {1, 1, 0, 1}, other);
  }
};

class WidgetClick : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    if (const char* why = VirtualDisplay::Unavailable()) GTEST_SKIP() << why;
    Engine::Reset();
  }
  void TearDown() override { Engine::Reset(); }
};

void Click(Window& window, int x, int y) {
  for (const Uint32 type :
       {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.windowID = SDL_GetWindowID(window.sdlWindow());
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      e.button.windowID = SDL_GetWindowID(window.sdlWindow());
    }
    SDL_PushEvent(&e);
  }
  for (int i = 0; i < 3; ++i) {  // down in one frame, up in the next
    window.PollEvents();
    Engine::Frame();
  }
}

TEST_P(WidgetClick, AClickAtAWidgetsDrawnCentreTapsIt) {
  WindowOptions options;
  options.width = GetParam().first;
  options.height = GetParam().second;
  options.vsync = false;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(options, error);
  ASSERT_TRUE(window) << error;
  Bench bench;
  bench.Build();
  Engine::Frame();

  window->BeginFrame();
  PaintWidgets(*ImGui::GetBackgroundDrawList(), window->letterbox());
  window->EndFrame();
  const std::string png =
      (std::filesystem::temp_directory_path() / ("castle-click-" + std::to_string(getpid()) + ".png"))
          .string();
  ASSERT_TRUE(window->SaveScreenshot(png));
  window->Swap();
  const Found target = FindColour(png, 255, 0, 255);
  std::filesystem::remove(png);
  ASSERT_TRUE(target.any()) << "the magenta button is drawn";

  // Picture pixels to window points: the letterbox's offset (no HiDPI scale under the test display).
  const Letterbox box = window->letterbox();
  ASSERT_EQ(window->drawableWidth(), options.width);
  Click(*window, box.x + target.cx(), box.y + target.cy());
  EXPECT_EQ(bench.target, 1);
  // Just outside its drawn left edge, nothing is there.
  Click(*window, box.x + target.minX - 3, box.y + target.cy());
  EXPECT_EQ(bench.target, 1);
  EXPECT_EQ(bench.other, 0);
}

// Bands left and right, then above and below.
INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, WidgetClick,
                         ::testing::Values(std::make_pair(420, 600), std::make_pair(300, 900)));

}  // namespace
}  // namespace eng::window

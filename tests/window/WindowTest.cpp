/*
 * Opens a real window on the virtual display for each test and checks how it joins SDL to the
 * engine. Input tests queue SDL events, run a frame that polls them and then steps the engine, and
 * read the result from Input or the window's own key record. Size tests compare the window's
 * letterbox with what Screen reports. Drawing tests paint between BeginFrame and EndFrame and read
 * the pixels before Swap. The engine's state is shared by the whole process, so the fixture resets
 * it before and after each test.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "platform/base/Log.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"
#include "platform/window/Fonts.h"
#include "platform/window/WidgetPainter.h"

namespace eng::window {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  // A skip or a fatal failure here returns at once; the test body is then not run, but TearDown
  // still is.
  void SetUp() override {
    if (const char* why = VirtualDisplay::Unavailable()) GTEST_SKIP() << why;
    Engine::Reset();
    WindowOptions options;
    options.width = 400;  // wider than the phone: bands left and right
    options.height = 600;
    options.vsync = false;
    std::string error;
    window_ = Window::Open(options, error);
    ASSERT_TRUE(window_) << error;
  }
  void TearDown() override {
    // window_ is null after a skipped SetUp, and reset() accepts that.
    window_.reset();
    Engine::Reset();
  }

  // Pushes a left-button event at a window pixel and takes it into the next frame.
  void Mouse(Uint32 type, int x, int y) {
    // This only queues the event, so several calls before one Frame() land in the same poll.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.windowID = SDL_GetWindowID(window_->sdlWindow());
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
    }
    SDL_PushEvent(&e);
  }
  void Frame() {
    // Polling comes first, so that the engine's frame sees the input queued before it.
    window_->PollEvents();
    Engine::Frame();
  }

  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, TheScreenIsTheLetterboxedPicture) {
  const Letterbox box = window_->letterbox();
  EXPECT_EQ(box, Letterbox::Fit(window_->drawableWidth(), window_->drawableHeight()));
  EXPECT_GT(box.x, 0);  // the window is wider than the phone's shape
  EXPECT_EQ(Screen::width(), box.width);
  EXPECT_EQ(Screen::height(), box.height);
  EXPECT_EQ(Screen::canvasSize().x, 1080.0f);
}

TEST_F(WindowTest, AResizeRefitsThePictureAndTheScreen) {
  SDL_SetWindowSize(window_->sdlWindow(), 300, 900);  // now taller than the phone: bands above and below
  // A resize reaches the window some time after the request, so this polls for up to 50 x 10 ms.
  // The first fit has its bands at the sides, so y stays 0 until the new size is taken in.
  for (int i = 0; i < 50 && window_->letterbox().y == 0; ++i) {
    SDL_Delay(10);
    window_->PollEvents();
  }
  const Letterbox box = window_->letterbox();
  EXPECT_EQ(box, Letterbox::Fit(300, 900));
  EXPECT_EQ(Screen::width(), box.width);
  EXPECT_EQ(Screen::height(), box.height);
  EXPECT_EQ(Screen::canvasSize().x, 1080.0f);
}

TEST_F(WindowTest, TheLeftButtonIsTheTouchInViewportFractions) {
  const Letterbox box = window_->letterbox();
  // A press in the band beside the picture is off the phone's screen.
  Mouse(SDL_MOUSEBUTTONDOWN, box.x / 2, 300);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The button is let go again, so that the next press starts from an idle state.
  Mouse(SDL_MOUSEBUTTONUP, box.x / 2, 300);
  Frame();

  // Down and up in one poll still make a press of one frame, then the up edge.
  const int cx = box.x + box.width / 4;
  // Viewport y counts down from the top as window pixels do: three quarters down is 0.75. Integer
  // division can shift the point slightly, hence the tolerance of one pixel below.
  const int cy = box.y + box.height * 3 / 4;
  Mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
  Mouse(SDL_MOUSEBUTTONUP, cx, cy);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  const glm::vec2 v = Input::viewportPosition();
  EXPECT_NEAR(v.x, 0.25f, 1.0f / static_cast<float>(box.width));
  EXPECT_NEAR(v.y, 0.75f, 1.0f / static_cast<float>(box.height));
  // Nothing new is queued here: the release polled along with the press shows only in this frame.
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // A drag that leaves the picture keeps the touch, clamped to its edge, until the button is up.
  Mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
  Frame();
  // Window x 2 lies in the left band, so the fraction would be negative without the clamp.
  Mouse(SDL_MOUSEMOTION, 2, cy);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::viewportPosition().x, 0.0f);
  Mouse(SDL_MOUSEBUTTONUP, 2, cy);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowTest, KeysGoToTheGameByTheirLowerCaseNames) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  // SDL copies an event as it is pushed, so reusing the struct leaves the queued escape as it was.
  e.key.keysym.sym = SDLK_b;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::GetKeyDown("b"));
  EXPECT_TRUE(window_->KeyPressed("b"));
  EXPECT_FALSE(window_->KeyPressed("f1"));
}

TEST_F(WindowTest, DeveloperKeysReachTheGameOnlyWhileAllowed) {
  window_->developerKeys = {"b"};
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_b;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown("b"));
  // The window's own record still has the key that was kept from the game.
  EXPECT_TRUE(window_->KeyPressed("b"));
  window_->developerKeysOn = true;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("b"));
}

TEST_F(WindowTest, AScreenshotHoldsThePictureWithoutTheBands) {
  const Letterbox box = window_->letterbox();
  window_->BeginFrame();
  glEnable(GL_SCISSOR_TEST);
  // OpenGL counts y from the bottom, so the box's top-based y is flipped. The clear obeys the
  // scissor, and the upper half keeps what BeginFrame left.
  glScissor(box.x, window_->drawableHeight() - box.y - box.height, box.width, box.height / 2);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);  // the picture's lower half red, its upper half black
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  window_->EndFrame();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("castle-shot-" + std::to_string(getpid()) + ".png"))
          .string();
  // The shot comes before Swap, after which OpenGL leaves the back buffer's contents undefined.
  ASSERT_TRUE(window_->SaveScreenshot(path));
  window_->Swap();
  int w = 0;
  int h = 0;
  int n = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
  // Removed before the assertions, so a failing one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, box.width);
  EXPECT_EQ(h, box.height);
  auto at = [&](int x, int y) {
    const unsigned char* p = pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(0, h - 1), (std::array<int, 3>{255, 0, 0}));  // top-left of the picture is row 0
  EXPECT_EQ(at(w - 1, h - 1), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(at(w / 2, 0), (std::array<int, 3>{0, 0, 0}));
  stbi_image_free(pixels);
  EXPECT_FALSE(window_->SaveScreenshot("/nonexistent-folder/shot.png"));
}

TEST_F(WindowTest, ATextWithANewCharacterIsDrawnAfterOneRebuildOfTheFontAtlas) {
  if (!LoadFonts()) GTEST_SKIP() << "the DejaVu or WenQuanYi fonts are not installed";
  ui::Text* text = ui_fixture::Widget("Title", ui_fixture::ScreenCanvas("Canvas"), {1080, 600})
                       ->gameObject()
                       ->AddComponent<ui::Text>();
  text->fontSize = 300;
  text->color = {1, 1, 1, 1};
  text->alignment = ui::Alignment::MiddleCenter;
  const Letterbox box = window_->letterbox();
  // One frame as the game's window draws it; the picture's pixels, read before the swap.
  auto draw = [&] {
    window_->BeginFrame();
    PaintWidgets(*ImGui::GetBackgroundDrawList(), box);
    window_->EndFrame();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(box.width) * box.height * 3);
    // Rows are packed tightly to match the vector. With the default alignment of 4, a 277-pixel
    // row of 831 bytes would take 832 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(box.x, window_->drawableHeight() - box.y - box.height, box.width, box.height, GL_RGB,
                 GL_UNSIGNED_BYTE, pixels.data());
    window_->Swap();
    return pixels;
  };
  auto lit = [](const std::vector<unsigned char>& pixels) {
    // Counts colour bytes, not pixels: a white pixel adds three.
    return std::count_if(pixels.begin(), pixels.end(), [](unsigned char v) { return v > 128; });
  };
  text->text = "?";
  // The picture of a real '?' is the reference that the missing character's first frame must equal
  // byte for byte.
  const std::vector<unsigned char> fallback = draw();
  ASSERT_GT(lit(fallback), 0);

  text->text = "选";  // not among the characters baked from the start
  // Capturing starts after the reference is drawn, so the count at the end covers just the three
  // draws of the new character.
  log::Capture capture;
  EXPECT_EQ(draw(), fallback) << "the first frame draws the fallback";
  const std::vector<unsigned char> baked = draw();
  EXPECT_TRUE(capture.Contains(log::Level::Info, "baked 1 new character"));
  EXPECT_NE(baked, fallback);
  EXPECT_GT(lit(baked), lit(fallback) * 3 / 2) << "the glyph's strokes, more ink than a '?'";
  EXPECT_EQ(draw(), baked);
  EXPECT_EQ(capture.Count(log::Level::Info), 1) << "the same text again rebuilds nothing";
}

}  // namespace
}  // namespace eng::window

#include "platform/window/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <link.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/base/Log.h"
#include "platform/device/Screen.h"
#include "platform/engine/Driver.h"
#include "platform/window/Fonts.h"

namespace eng::window {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer: the drivers that the GL context loaded stay loaded to the end, so that
// LeakSanitizer can name the library that keeps an allocation (and its suppressions skip the
// display's and Mesa's own) instead of an unloaded, unknown module.
void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void PinLoadedLibraries() {}
#endif

// The share of the display's usable height a window takes when no size is asked for.
constexpr float kDisplayShare = 0.85f;

std::string SdlError() {
  const char* e = SDL_GetError();
  return e && *e ? std::string(e) : std::string("no reason given");
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "no display to open a window on (" + SdlError() + ")";
    return nullptr;
  }
  w->sdlVideo_ = true;
  // With no display SDL falls back to drawing off screen, which nobody would see; that takes an
  // explicit SDL_VIDEODRIVER.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY name none)";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  int width = options.width;
  int height = options.height;
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = {0, 0, 1280, 1024};
    height = std::max(static_cast<int>(static_cast<float>(usable.h) * kDisplayShare), 200);
    width = std::max(height * Letterbox::kAspectWidth / Letterbox::kAspectHeight, 1);
    if (width > usable.w && usable.w > 0) {
      width = usable.w;
      height = width * Letterbox::kAspectHeight / Letterbox::kAspectWidth;
    }
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
  if (!w->window_) {
    error = "cannot open a window (" + SdlError() + ")";
    return nullptr;
  }
  w->fullscreen_ = options.fullscreen;
  w->context_ = SDL_GL_CreateContext(w->window_);
  // Whether or not the context came, the drivers its attempt loaded are pinned now.
  PinLoadedLibraries();
  if (!w->context_) {
    error = "cannot create an OpenGL 3.3 core context (" + SdlError() + ")";
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_gl_version() < 33) {
    const int v = epoxy_gl_version();
    error = std::string("OpenGL 3.3 is needed, the display offers ")
                .append(std::to_string(v / 10))
                .append(".")
                .append(std::to_string(v % 10));
    return nullptr;
  }
  // Vsync where the display has it; the loop sleeps to 60 frames per second where it does not.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the overlay's layout is not saved between runs
  ImGui::StyleColorsDark();
  LoadFonts();  // before the first frame, when the back end builds the atlas's texture
  w->imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
  w->imguiGl_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!w->imguiSdl_ || !w->imguiGl_) {
    error = "cannot start the widget drawing on this OpenGL context";
    return nullptr;
  }
  w->Refit();
  return w;
}

Window::~Window() {
  if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
  if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::ApplyScreenSize() const { Screen::SetSize(letterbox_.width, letterbox_.height); }

void Window::Refit() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  windowWidth_ = std::max(windowWidth_, 1);
  windowHeight_ = std::max(windowHeight_, 1);
  drawableWidth_ = std::max(drawableWidth_, 1);
  drawableHeight_ = std::max(drawableHeight_, 1);
  letterbox_ = Letterbox::Fit(drawableWidth_, drawableHeight_);
  ApplyScreenSize();
}

glm::vec2 Window::ToViewport(int mouseX, int mouseY) const {
  // Mouse events come in window points; the letterbox is in drawable pixels (they differ on a
  // high-density display).
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return letterbox_.ToViewport(
      {(static_cast<float>(mouseX) + 0.5f) * sx, (static_cast<float>(mouseY) + 0.5f) * sy});
}

bool Window::PollEvents() {
  keyCount_ = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  return !closeRequested_;
}

void Window::HandleEvent(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  auto inside = [](glm::vec2 v) { return v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f; };
  auto clamp01 = [](glm::vec2 v) { return glm::clamp(v, glm::vec2(0.0f), glm::vec2(1.0f)); };
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
        Refit();
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT || touchHeld_ || io.WantCaptureMouse) break;
      const glm::vec2 v = ToViewport(event.button.x, event.button.y);
      // A press in the black bands is off the phone's screen.
      if (!inside(v)) break;
      touchHeld_ = true;
      driver::FeedPress(v);
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !touchHeld_) break;
      // A touch that began on the game ends there, wherever the pointer went meanwhile.
      touchHeld_ = false;
      driver::FeedMove(clamp01(ToViewport(event.button.x, event.button.y)));
      driver::FeedRelease();
      break;
    case SDL_MOUSEMOTION:
      if (touchHeld_ || !io.WantCaptureMouse)
        driver::FeedMove(clamp01(ToViewport(event.motion.x, event.motion.y)));
      break;
    case SDL_KEYDOWN: {
      if (event.key.repeat) break;
      const char* name = SDL_GetKeyName(event.key.keysym.sym);
      if (!name || !*name) break;
      std::array<char, 24> lower{};
      std::size_t n = 0;
      for (; name[n] && n + 1 < lower.size(); ++n)
        lower[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[n])));
      if (keyCount_ < static_cast<int>(keys_.size())) keys_[static_cast<std::size_t>(keyCount_++)] = lower;
      if (std::strcmp(lower.data(), "f11") == 0) {
        ToggleFullscreen();
        break;
      }
      const bool developer =
          std::find(developerKeys.begin(), developerKeys.end(), lower.data()) != developerKeys.end();
      if (!io.WantCaptureKeyboard && (!developer || developerKeysOn)) driver::FeedKey(lower.data());
      break;
    }
    default:
      break;
  }
}

bool Window::KeyPressed(const char* lowerName) const {
  for (int i = 0; i < keyCount_; ++i)
    if (std::strcmp(keys_[static_cast<std::size_t>(i)].data(), lowerName) == 0) return true;
  return false;
}

void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Refit();
}

void Window::BeginFrame() {
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ImGui_ImplOpenGL3_NewFrame();  // makes the renderer's objects, font texture included, on the first frame
  if (BakeMissingGlyphs()) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::EndFrame() {
  ImGui::Render();
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::SaveScreenshot(const std::string& path) {
  const int w = letterbox_.width;
  const int h = letterbox_.height;
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  pixels_.resize(row * static_cast<std::size_t>(h) * 2);
  unsigned char* read = pixels_.data();
  unsigned char* flipped = pixels_.data() + row * static_cast<std::size_t>(h);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  // GL rows run from the bottom; the letterbox's y runs from the top.
  glReadPixels(letterbox_.x, drawableHeight_ - letterbox_.y - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, read);
  for (int y = 0; y < h; ++y)
    std::memcpy(flipped + row * static_cast<std::size_t>(y), read + row * static_cast<std::size_t>(h - 1 - y),
                row);
  if (stbi_write_png(path.c_str(), w, h, 3, flipped, static_cast<int>(row)) == 0) {
    log::Warning("Screenshot " + path + " could not be written");
    return false;
  }
  return true;
}

}  // namespace eng::window

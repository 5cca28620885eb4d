#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (through libepoxy) and the
// Dear ImGui context that the widgets and the tester overlay draw with. It owns the one touch of
// the desktop (the left mouse button) and the keyboard, and feeds both to the engine through
// platform/engine/Driver.h; the game's screen is the letterboxed picture inside the window.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Letterbox.h"

struct SDL_Window;
union SDL_Event;

namespace eng::window {

struct WindowOptions {
  std::string title = "castle";
  // Drawable size in window points; 0 picks the phone's shape at 85% of the display's height.
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  bool vsync = true;
};

class Window {
 public:
  // Opens the window, its GL 3.3 core context and the ImGui context with its SDL2 and OpenGL3
  // back ends, and sets eng::Screen to the letterbox. Null with `error` set (one sentence) when
  // there is no display or the context is below 3.3.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The game's picture in drawable pixels (y down from the top-left).
  Letterbox letterbox() const { return letterbox_; }
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  SDL_Window* sdlWindow() const { return window_; }

  // Sets eng::Screen to the letterbox's size (a world reset puts the screen back to its default).
  void ApplyScreenSize() const;

  // Takes every pending event: the touch and keys go to the engine's input feed (nothing while
  // ImGui wants the mouse or the keyboard), F11 toggles fullscreen, a resize refits the
  // letterbox. Returns false once the window was asked to close.
  bool PollEvents();
  bool closeRequested() const { return closeRequested_; }
  // Whether this key (SDL's name in lower case, "f1") went down in the last PollEvents.
  bool KeyPressed(const char* lowerName) const;
  // Developer keys (lower-case names) reach the engine's input only while developerKeysOn;
  // otherwise they are held back from the game (KeyPressed still sees them).
  std::vector<std::string> developerKeys;
  bool developerKeysOn = false;

  // Clears the window (black bands) and starts the ImGui frame, first baking the characters the
  // last frames' texts lacked into the font atlas and its texture (Fonts.h).
  void BeginFrame();
  // Renders the ImGui frame (widgets and overlay) into the back buffer.
  void EndFrame();
  // Shows the back buffer.
  void Swap();

  // Writes the letterboxed picture of the back buffer, as drawn so far, as a PNG. Call it after
  // EndFrame and before Swap. False, with a logged warning naming the file, when it cannot write.
  bool SaveScreenshot(const std::string& path);

  void ToggleFullscreen();

 private:
  Window() = default;
  void Refit();
  void HandleEvent(const SDL_Event& event);
  glm::vec2 ToViewport(int mouseX, int mouseY) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool imguiSdl_ = false;
  bool imguiGl_ = false;
  bool sdlVideo_ = false;
  bool closeRequested_ = false;
  bool touchHeld_ = false;
  bool fullscreen_ = false;
  int windowWidth_ = 1;  // window points, which mouse events use
  int windowHeight_ = 1;
  int drawableWidth_ = 1;
  int drawableHeight_ = 1;
  Letterbox letterbox_;
  // Keys that went down during the last poll, lower-case SDL names; a poll keeps the first 16.
  std::array<std::array<char, 24>, 16> keys_{};
  int keyCount_ = 0;
  std::vector<unsigned char> pixels_;  // screenshot buffer, reused
};

}  // namespace eng::window

#include "app/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <vector>

#include "app/Crowd.h"
#include "app/TesterOverlay.h"
#include "app/TopLevel.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/base/Trace.h"
#include "platform/engine/Engine.h"
#include "platform/render/CameraRig.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/SoundDevice.h"
#include "platform/window/WidgetPainter.h"
#include "platform/window/Window.h"

namespace app {
namespace {

// A frame longer than this (a window dragged, a debugger) counts as this long: the game skips
// the rest of the stall instead of catching up on it. In 1/60,000 s.
constexpr std::int64_t kMaxFrameUnits = eng::Time::kRealUnitsPerSecond / 4;
constexpr int kFramesPerSecond = 60;
constexpr float kCameraBlendSeconds = 0.6f;  // real time

// The machine's real clock turned into the engine's real-time units, with the remainder kept so
// that the sum does not drift from the clock.
class RealClock {
 public:
  RealClock() : frequency_(SDL_GetPerformanceFrequency()), last_(SDL_GetPerformanceCounter()) {}
  // Real time since the previous call (the first: one 60th of a second), clamped to a stall.
  std::int64_t Next() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (first_) {
      first_ = false;
      last_ = now;
      return eng::Time::kHeadlessRealUnitsPerFrame;
    }
    std::uint64_t ticks = now - last_;
    last_ = now;
    const std::uint64_t stall = frequency_ * kMaxFrameUnits / eng::Time::kRealUnitsPerSecond;
    if (ticks > stall) {
      ticks = stall;
      carry_ = 0;
    }
    const std::uint64_t scaled = ticks * eng::Time::kRealUnitsPerSecond + carry_;
    carry_ = scaled % frequency_;
    return static_cast<std::int64_t>(scaled / frequency_);
  }

 private:
  std::uint64_t frequency_;
  std::uint64_t last_;
  std::uint64_t carry_ = 0;
  bool first_ = true;
};

double Millis(std::uint64_t ticks) {
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Mean and 99th percentile (nearest rank) of a run's frame times, in milliseconds.
void PrintStats(const char* what, std::vector<std::uint64_t>& ticks) {
  if (ticks.empty()) return;
  double sum = 0.0;
  for (std::uint64_t t : ticks) sum += Millis(t);
  const std::size_t rank = std::min(ticks.size() - 1, (ticks.size() * 99 + 99) / 100 - 1);
  std::nth_element(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(rank), ticks.end());
  std::cout << "frame time, " << what << ": mean " << sum / static_cast<double>(ticks.size()) << " ms, p99 "
            << Millis(ticks[rank]) << " ms over " << ticks.size() << " frames\n";
}

}  // namespace

int RunWindow(const WindowRunOptions& options) {
  struct WorldTeardown {
    ~WorldTeardown() {
      eng::trace::SetSink(nullptr);
      eng::Engine::Reset();
    }
  } teardown;
  Session session(options.run);
  session.canShoot = true;
  session.playOnAfterScript = true;
  if (!session.Prepare()) return session.status();

  eng::window::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.vsync = !options.fixedStep;
  std::string error;
  std::unique_ptr<eng::window::Window> window = eng::window::Window::Open(windowOptions, error);
  if (!window) {
    std::cerr << "castle: " << error << "; run castle --headless to play without a window\n";
    return kExitNoWindow;
  }
  std::unique_ptr<eng::window::SceneRenderer> scene = eng::window::SceneRenderer::Create(error);
  if (!scene) {
    std::cerr << "castle: " << error << '\n';
    return kExitNoWindow;
  }
  // sound: no device is no exit; the game plays on in silence.
  std::string soundError;
  const std::unique_ptr<eng::window::SoundDevice> sound = eng::window::SoundDevice::Open(soundError);
  if (!sound) std::cerr << "castle: " << soundError << "\n";
  TesterOverlay overlay;

  std::vector<std::uint64_t> simTicks;
  std::vector<std::uint64_t> drawTicks;
  std::vector<std::uint64_t> sceneTicks;
  std::uint64_t sceneEnd = 0;
  if (options.stats) {
    simTicks.reserve(1 << 16);
    drawTicks.reserve(1 << 16);
    sceneTicks.reserve(1 << 16);
  }
  int shotsFailed = 0;
  bool screenshotTaken = false;
  std::optional<Crowd> crowd;
  if (options.crowd > 0) crowd.emplace(options.crowd);

  // Draws the picture of the world as it stands: the scene, the widgets over it, the overlay.
  auto draw = [&] {
    window->BeginFrame();
    const eng::window::Letterbox box = window->letterbox();
    scene->Draw(box, window->drawableWidth(), window->drawableHeight());
    if (options.stats) {
      // Measured, the 3-D drawing is waited for, so its share is its own.
      glFinish();
      sceneEnd = SDL_GetPerformanceCounter();
    }
    eng::window::PaintWidgets(*ImGui::GetBackgroundDrawList(), box);
    overlay.Draw();
    window->EndFrame();
  };

  const int status = GuardTopLevel("Window run", [&]() -> int {
    if (!session.Start()) return session.status();
    // The world's reset put the screen back to its default size.
    window->ApplyScreenSize();
    // Camera changes blend in the window, so the world-space widgets and the view move together.
    eng::CameraRig::SetBlendSeconds(kCameraBlendSeconds);
    RealClock clock;
    const std::uint64_t period = SDL_GetPerformanceFrequency() / kFramesPerSecond;
    std::uint64_t deadline = SDL_GetPerformanceCounter();
    int frames = 0;
    // The developer keys B (take every defence card) and up (the map shows the next level) are
    // the tester's: they reach the game only while the tester overlay is open.
    window->developerKeys = {"b", "up"};
    window->developerKeysOn = overlay.visible;
    while (window->PollEvents()) {
      if (window->KeyPressed("f1")) overlay.Toggle();
      window->developerKeysOn = overlay.visible;
      const std::int64_t units = options.fixedStep ? eng::Time::kHeadlessRealUnitsPerFrame : clock.Next();
      const std::uint64_t simStart = SDL_GetPerformanceCounter();
      const Session::StepResult step = session.Step(units);
      const std::uint64_t drawStart = SDL_GetPerformanceCounter();
      if (step == Session::StepResult::Over) break;
      if (step == Session::StepResult::Shot) {
        // The picture as it stands at this point of the script; no frame ran.
        draw();
        if (!window->SaveScreenshot(session.shotPath())) ++shotsFailed;
        continue;
      }
      if (sound) sound->Update();  // sound: the sources as this frame left them
      if (crowd) crowd->AfterFrame();
      ++frames;
      draw();
      const bool last = options.frames > 0 && frames >= options.frames;
      if (last && !options.screenshot.empty()) {
        screenshotTaken = true;
        if (!window->SaveScreenshot(options.screenshot)) ++shotsFailed;
      }
      window->Swap();
      if (options.stats && (!crowd || crowd->measuring())) {
        const std::uint64_t end = SDL_GetPerformanceCounter();
        simTicks.push_back(drawStart - simStart);
        drawTicks.push_back(end - drawStart);
        sceneTicks.push_back(sceneEnd - drawStart);
      }
      if (last) break;
      if (!options.fixedStep) {
        // 60 frames per second: vsync holds the swap where the display has it; else sleep.
        deadline += period;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now + period < deadline || now > deadline + period) {
          deadline = now;
        } else if (now < deadline) {
          SDL_Delay(static_cast<Uint32>((deadline - now) * 1000 / SDL_GetPerformanceFrequency()));
        }
      }
    }
    if (options.stats) {
      if (crowd) std::cout << "units walking at the end: " << crowd->alive() << '\n';
      std::cout << "last frame: " << scene->lastInstances() << " shapes in " << scene->lastDrawCalls()
                << " draw calls\n";
    }
    if (!options.screenshot.empty() && !screenshotTaken) {
      eng::log::Warning(std::string("The run ended before frame ")
                            .append(std::to_string(options.frames))
                            .append("; no screenshot ")
                            .append(options.screenshot));
      ++shotsFailed;
    }
    // Closing the window is the application's quit: the notification, then the store's flush.
    session.Finish();
    return session.status();
  });
  if (options.stats) {
    PrintStats("simulation", simTicks);
    PrintStats("drawing", drawTicks);
    PrintStats("of which the 3-D scene", sceneTicks);
  }
  const int end = session.End(status);
  if (end == kExitOk && shotsFailed > 0) return kExitFailed;
  return end;
}

}  // namespace app

#include "platform/engine/Engine.h"

#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/TimePhases.h"
#include "platform/base/Trace.h"
#include "platform/data/KeyValueStore.h"
#include "platform/device/Input.h"
#include "platform/device/InputPhases.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraRigPhases.h"
#include "platform/scene/FramePhases.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace eng {
namespace {

struct LoopState {
  std::vector<std::function<void()>> quitListeners;
  bool quitting = false;
  // Where the loop is: a reset from inside one of these would free the objects and sequences
  // whose calls are still on the stack.
  int inFrame = 0, inQuit = 0, inReset = 0;
  std::int64_t wallTicksGiven = 0;  // wall-clock ticks already added for simulated real time
};

LoopState& L() {
  static LoopState l;
  return l;
}

// A frame runs at most this many fixed steps; a longer stall drops the rest.
constexpr int kMaxFixedStepsPerFrame = 8;

struct Inside {
  explicit Inside(int& counter) : depth(counter) { ++depth; }
  ~Inside() { --depth; }
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;
  int& depth;
};

}  // namespace

void Engine::Frame(std::int64_t realUnits) {
  const Inside inside(L().inFrame);
  Time::Phases::BeginFrame(realUnits);
  trace::SetFrame(Time::frameCount());
  // The wall clock moves with simulated real time: total ticks = real units * 10^7 / 60,000.
  const std::int64_t wallTicks = Time::realUnits() * 500 / 3;
  WallClock().Advance(wallTicks - L().wallTicksGiven);
  L().wallTicksGiven = wallTicks;

  SceneManager::Phases::ProcessDue();
  World::Phases::RunStarts();
  Input::Phases::Snapshot();
  ui::ProcessPointer();
  for (int steps = 0; Time::Phases::TakeFixedStep(); ++steps) {
    if (steps == kMaxFixedStepsPerFrame) {
      while (Time::Phases::TakeFixedStep()) {
      }
      break;
    }
    World::Phases::RunFixedUpdates();
    Physics::Step();
  }
  World::Phases::RunUpdates();
  Sequences::Phases::ResumeTimed();
  Tweens::Update();
  Navigation::Update();
  World::Phases::RunLateUpdates();
  Sequences::Phases::ResumeEndOfFrame();
  World::Phases::RunDestruction();
  Sequences::Phases::Compact();
  CameraRig::Phases::Update();
}

void Engine::Quit() {
  LoopState& l = L();
  if (l.quitting) return;
  l.quitting = true;
  const Inside inside(l.inQuit);
  World::Phases::NotifyQuit();
  for (auto& listener : l.quitListeners) Contain([] { return "A quit listener"; }, listener);
  Store().Save();
}

bool Engine::IsQuitting() { return L().quitting; }

void Engine::OnQuit(std::function<void()> listener) { L().quitListeners.push_back(std::move(listener)); }

void Engine::Reset() {
  LoopState& l = L();
  if (l.inFrame > 0 || l.inQuit > 0 || l.inReset > 0) {
    log::Error(l.inFrame > 0  ? "Engine::Reset refused: called inside a frame"
               : l.inQuit > 0 ? "Engine::Reset refused: called during the quit notification"
                              : "Engine::Reset refused: called during a reset");
    return;
  }
  const Inside inside(l.inReset);
  World::Phases::Reset();
  SceneManager::Phases::Reset();
  Time::Phases::Reset();
  trace::SetFrame(0);
  L().quitting = false;
  L().wallTicksGiven = 0;
  ResetStatics();
}

}  // namespace eng

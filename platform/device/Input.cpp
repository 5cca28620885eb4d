/*
 * Queues raw pointer and key events as they are fed and turns them into one frame's input state.
 * The Feed calls only append to the pending queue; Snapshot takes events from its front and
 * updates the shared state, and the getters read that state without changing it. What is fed after
 * a snapshot therefore shows at the next one at the earliest.
 */
#include "platform/device/Input.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/base/Reset.h"
#include "platform/device/InputPhases.h"
#include "platform/device/Screen.h"

namespace eng {
namespace {

enum class Kind { Press, Move, Release, Key, OtherTouches };

struct Event {
  Kind kind;
  glm::vec2 point{0.0f};
  std::string key;
  int count = 0;  // OtherTouches
};

struct State {
  std::deque<Event> pending;
  bool held = false;
  bool down = false;
  bool up = false;
  glm::vec2 point{0.0f, 1.0f};  // viewport; the bottom-left corner reads as pixel (0, 0)
  glm::vec2 pressPoint{0.0f, 1.0f};
  int otherTouches = 0;           // fingers down besides the primary pointer
  std::vector<std::string> keys;  // down this frame
};

State& S() {
  static State s;
  return s;
}

ResetHook g_reset{[] { Input::Phases::Reset(); }};

// Changes only the letters A to Z; other bytes pass through, whatever the locale.
std::string Lower(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

void Input::FeedPress(float x, float y) { S().pending.push_back({Kind::Press, {x, y}, {}}); }
void Input::FeedMove(float x, float y) { S().pending.push_back({Kind::Move, {x, y}, {}}); }
void Input::FeedRelease() { S().pending.push_back({Kind::Release, {}, {}}); }
void Input::FeedKey(std::string_view name) { S().pending.push_back({Kind::Key, {}, Lower(name)}); }
void Input::FeedOtherTouches(int count) {
  S().pending.push_back({Kind::OtherTouches, {}, {}, std::max(count, 0)});
}

void Input::Phases::Snapshot() {
  State& s = S();
  // Edges and keys last one frame, so they are cleared even when nothing is pending; held, the
  // points and the other touches carry over.
  s.down = s.up = false;
  s.keys.clear();
  bool edge = false;
  while (!s.pending.empty()) {
    Event& e = s.pending.front();
    switch (e.kind) {
      case Kind::Press:
        if (!s.held) {
          if (edge) return;  // a second edge: it and everything after wait for the next frame
          s.held = s.down = edge = true;
          s.pressPoint = e.point;
        }
        // Also reached by a press while held, which moves the pointer but leaves pressPoint and
        // the down flag alone.
        s.point = e.point;
        break;
      case Kind::Move:
        s.point = e.point;
        break;
      case Kind::Release:
        if (s.held) {
          // Returning before the pop keeps the release at the front of the queue. Press, release,
          // press fed together take three snapshots: down, then up, then down again.
          if (edge) return;
          // Nothing after a release joins its frame, so the pointer stays where it was let go.
          s.held = false;
          s.up = true;
          // Popped here because the return skips the shared pop below the switch.
          s.pending.pop_front();
          return;
        }
        break;
      case Kind::OtherTouches:
        s.otherTouches = e.count;
        break;
      case Kind::Key:
        // A key fed twice before one snapshot is listed once. Moving the string out is fine, as
        // the event is popped right after.
        if (std::find(s.keys.begin(), s.keys.end(), e.key) == s.keys.end())
          s.keys.push_back(std::move(e.key));
        break;
    }
    s.pending.pop_front();
  }
}

void Input::Phases::Reset() { S() = State{}; }

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
int Input::touchCount() { return (S().held ? 1 : 0) + S().otherTouches; }

glm::vec2 Input::mousePosition() { return Screen::ViewportToPixels(S().point); }
glm::vec2 Input::canvasPosition() { return Screen::ViewportToCanvas(S().point); }
glm::vec2 Input::viewportPosition() { return S().point; }
glm::vec2 Input::pressCanvasPosition() { return Screen::ViewportToCanvas(S().pressPoint); }

// The name is lowered like the fed ones, so "Escape" finds "escape".
bool Input::GetKeyDown(std::string_view name) {
  const std::string key = Lower(name);
  return std::find(S().keys.begin(), S().keys.end(), key) != S().keys.end();
}

bool Input::GetKey(std::string_view name) { return GetKeyDown(name); }

}  // namespace eng

#pragma once
// The input service: one touch (the primary pointer) and the keyboard. A front end (the window
// or the headless driver) feeds raw events at any time, through platform/engine/Driver.h; the snapshot at the
// start of each frame turns them into that frame's state, which stays fixed for the whole frame.
//
// Rules of the snapshot:
// - Events are taken in the order fed. A frame holds at most one pointer edge: an event that
//   would make a second edge (a release after this frame's press, a press after this frame's
//   release) waits, with every event fed after it, for the next frame. So a press and a release
//   fed together give a down edge in frame n and an up edge in frame n + 1, and every press is
//   held for at least one frame. Nothing fed after a release joins the release's frame, so that
//   frame's pointer position is where the press was let go.
// - A press while the pointer is already held is a move to that point; a release while it is
//   not held is ignored.
// - A key fed is down for exactly the one frame that takes it (GetKeyDown and GetKey both true).
//   Key names are compared in lower case ("o", "up", "space", "escape").
// Positions are fed in viewport fractions (0..1 from the top-left, y down) and read back in
// screen pixels or canvas units (both y up from the bottom-left, see Screen).
#include <string_view>

#include <glm/glm.hpp>

namespace eng {

namespace driver {
inline void FeedPress(float x, float y);
inline void FeedPress(glm::vec2 viewport);
inline void FeedMove(float x, float y);
inline void FeedMove(glm::vec2 viewport);
inline void FeedRelease();
inline void FeedKey(std::string_view name);
inline void FeedOtherTouches(int count);
}  // namespace driver

class Input {
 public:
  // ---- this frame's state; button 0 is the touch, other buttons read false ----
  static bool GetMouseButtonDown(int button);  // the press began this frame
  static bool GetMouseButton(int button);      // held this frame
  static bool GetMouseButtonUp(int button);    // the press ended this frame
  // Fingers on the screen: 1 while the touch is held, plus the other fingers fed (they never
  // move the pointer nor make an edge).
  static int touchCount();

  static glm::vec2 mousePosition();     // screen pixels; the last point fed (0, 0 before any)
  static glm::vec2 canvasPosition();    // the same point in canvas units
  static glm::vec2 viewportPosition();  // the same point in viewport fractions, as fed
  // Where the current (or last) press began, in canvas units.
  static glm::vec2 pressCanvasPosition();

  static bool GetKeyDown(std::string_view name);
  static bool GetKey(std::string_view name);

  // The frame loop's entry points: platform/device/InputPhases.h, engine-internal.
  struct Phases;

 private:
  // The front end's side (any time; takes effect at the next snapshot), reached only through
  // platform/engine/Driver.h.
  friend void driver::FeedPress(float, float);
  friend void driver::FeedPress(glm::vec2);
  friend void driver::FeedMove(float, float);
  friend void driver::FeedMove(glm::vec2);
  friend void driver::FeedRelease();
  friend void driver::FeedKey(std::string_view);
  friend void driver::FeedOtherTouches(int);
  static void FeedPress(float x, float y);
  static void FeedMove(float x, float y);
  static void FeedRelease();
  static void FeedKey(std::string_view name);
  static void FeedOtherTouches(int count);
};

}  // namespace eng

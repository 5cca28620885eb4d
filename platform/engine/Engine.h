#pragma once
// The frame loop, written once. Each frame, in this order:
//   due scene loads and unloads (request order) -> creation hooks of what they brought ->
//   start hooks of objects first active since the last frame -> input snapshot -> hit test ->
//   fixed steps (FixedUpdate, then physics and contacts) -> frame updates -> timed-sequence
//   resumes -> tweens -> navigation -> late updates -> end-of-frame resumes -> destruction ->
//   the camera rig's choice. A front end renders after Frame() returns; nothing else may reorder
// the frame.
#include <cstdint>
#include <functional>

#include "platform/base/Time.h"

namespace eng {

class Engine {
 public:
  // One frame of realUnits of real time (1/60,000 s each; headless always 1,000).
  static void Frame(std::int64_t realUnits = Time::kHeadlessRealUnitsPerFrame);

  // The application-quit notification, once: every component's OnApplicationQuit, the quit
  // listeners, then the store is flushed.
  static void Quit();
  static bool IsQuitting();                            // Quit has begun; false again after Reset
  static void OnQuit(std::function<void()> listener);  // kept across resets

  // Returns the whole world to its start state: objects, scenes, sequences, time, statics.
  static void Reset();
};

}  // namespace eng

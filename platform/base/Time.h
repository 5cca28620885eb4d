#pragma once
// Game time and real time. Game time is counted in whole microseconds and scaled by the time
// scale; real time is not scaled and is counted in units of 1/60,000 s, so a headless frame is
// exactly 1,000 units and real-time waits of whole milliseconds end on exact frames.
#include <cstdint>

namespace eng {

class Time {
 public:
  static constexpr std::int64_t kRealUnitsPerSecond = 60'000;
  static constexpr std::int64_t kRealUnitsPerMilli = 60;
  static constexpr std::int64_t kHeadlessRealUnitsPerFrame = 1'000;

  static std::int64_t frameCount();              // 0 before the first frame, 1 in the first
  static float time();                           // game seconds since the start
  static float deltaTime();                      // game seconds of this frame
  static float unscaledTime();                   // real seconds since the start
  static float unscaledDeltaTime();              // real seconds of this frame
  static float timeScale();                      // 1 by default; 0 stops game time
  static void SetTimeScale(float scale);         // a negative or NaN scale is taken as 0
  static float fixedDeltaTime();                 // game seconds of a fixed step
  static void SetFixedDeltaTime(float seconds);  // at least 0.0001 s (default 0.02 s)
  static float fixedTime();                      // game seconds up to which fixed steps have run

  static std::int64_t gameMicros();                    // game time since the start, in whole microseconds
  static std::int64_t realUnits();                     // real time since the start, in 1/60,000 s
  static std::int64_t SecondsToMicros(float seconds);  // rounded, saturating; NaN gives 0

  // The frame loop's entry points: platform/base/TimePhases.h, engine-internal.
  struct Phases;
};

}  // namespace eng

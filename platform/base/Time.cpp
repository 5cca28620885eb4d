/*
 * Keeps game time and real time in one static Clocks and converts them to float seconds only when
 * they are read. BeginFrame advances both clocks by one frame; TakeFixedStep can then be called
 * until it returns false, so that fixed time catches up with game time. The sums are integers, so
 * float error does not build up over a long run.
 */
#include "platform/base/Time.h"

#include <cmath>
#include <limits>

#include "platform/base/TimePhases.h"

namespace eng {
namespace {

struct Clocks {
  std::int64_t frame = 0;
  std::int64_t gameMicros = 0;
  std::int64_t gameDeltaMicros = 0;
  std::int64_t realUnits = 0;
  std::int64_t realDeltaUnits = 0;
  std::int64_t fixedMicros = 0;  // game time up to which fixed steps have run
  std::int64_t fixedStepMicros = 20'000;
  float scale = 1.0f;
};

Clocks& C() {
  static Clocks c;
  return c;
}

float MicrosToSeconds(std::int64_t us) { return static_cast<float>(static_cast<double>(us) / 1e6); }

}  // namespace

std::int64_t Time::SecondsToMicros(float seconds) {
  constexpr double kMax = 9.2e18;  // below INT64_MAX, so the cast is always defined
  double us = std::round(static_cast<double>(seconds) * 1e6);
  // NaN must be caught first: it would fail both comparisons below and reach the cast, which is
  // undefined for it. Infinities are caught by the two limits.
  if (std::isnan(us)) return 0;
  if (us >= kMax) return static_cast<std::int64_t>(kMax);
  if (us <= -kMax) return -static_cast<std::int64_t>(kMax);
  return static_cast<std::int64_t>(us);
}

std::int64_t Time::frameCount() { return C().frame; }
float Time::time() { return MicrosToSeconds(C().gameMicros); }
float Time::deltaTime() { return MicrosToSeconds(C().gameDeltaMicros); }
float Time::unscaledTime() {
  return static_cast<float>(static_cast<double>(C().realUnits) / kRealUnitsPerSecond);
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(static_cast<double>(C().realDeltaUnits) / kRealUnitsPerSecond);
}
float Time::timeScale() { return C().scale; }
// scale != scale is true only for NaN.
void Time::SetTimeScale(float scale) { C().scale = scale < 0.0f || scale != scale ? 0.0f : scale; }
float Time::fixedDeltaTime() { return MicrosToSeconds(C().fixedStepMicros); }
void Time::SetFixedDeltaTime(float seconds) {
  std::int64_t us = SecondsToMicros(seconds);
  C().fixedStepMicros = us < 100 ? 100 : us;  // a step under 0.1 ms would stall the frame
}
float Time::fixedTime() { return MicrosToSeconds(C().fixedMicros); }
std::int64_t Time::gameMicros() { return C().gameMicros; }
std::int64_t Time::realUnits() { return C().realUnits; }

void Time::Phases::BeginFrame(std::int64_t realUnitsElapsed) {
  Clocks& c = C();
  ++c.frame;
  c.realDeltaUnits = realUnitsElapsed;
  c.realUnits += realUnitsElapsed;
  // round(scale * elapsed µs); headless that is round(scale * 1,000,000 / 60).
  double us = std::round(static_cast<double>(c.scale) * static_cast<double>(realUnitsElapsed) * 1e6 /
                         static_cast<double>(kRealUnitsPerSecond));
  // At scale 1 a headless frame of 1,000 units is 16,666.67 µs, rounded to 16,667. The rounded
  // delta is what gets added, so gameMicros is exactly the sum of the frame deltas.
  c.gameDeltaMicros = static_cast<std::int64_t>(us);
  c.gameMicros += c.gameDeltaMicros;
}

bool Time::Phases::TakeFixedStep() {
  Clocks& c = C();
  // What is left over carries into later frames. With 16,667 µs frames and a 20,000 µs step, the
  // first frame has no step due; the second reaches 33,334 µs, takes one and leaves 13,334 µs.
  if (c.gameMicros - c.fixedMicros < c.fixedStepMicros) return false;
  c.fixedMicros += c.fixedStepMicros;
  return true;
}

// Replaces every field, so an earlier SetTimeScale or SetFixedDeltaTime is undone too.
void Time::Phases::Reset() { C() = Clocks{}; }

}  // namespace eng

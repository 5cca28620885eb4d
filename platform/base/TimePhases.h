#pragma once
// Engine-internal: the clocks' entry points that only the frame loop (platform/engine/Engine.cpp)
// calls. The game folders never include this header.
#include <cstdint>

#include "platform/base/Time.h"

namespace eng {

struct Time::Phases {
  static void BeginFrame(std::int64_t realUnitsElapsed);  // advances frame, real and game time
  static void Reset();          // frame 0, nothing elapsed, scale 1, fixed step 0.02 s
  static bool TakeFixedStep();  // true while a fixed step is due this frame
};

}  // namespace eng

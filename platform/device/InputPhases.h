#pragma once
// Engine-internal: the input's entry points that only the frame loop (platform/engine/Engine.cpp)
// and its reset call. The game folders never include this header.
#include "platform/device/Input.h"

namespace eng {

struct Input::Phases {
  static void Snapshot();  // turns the events fed since the last one into this frame's state
  static void Reset();     // no pointer, no keys, nothing pending
};

}  // namespace eng

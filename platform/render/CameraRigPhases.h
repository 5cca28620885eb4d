#pragma once
// Engine-internal: the camera rig's entry point that only the frame loop
// (platform/engine/Engine.cpp) calls. The game folders never include this header.
#include "platform/render/CameraRig.h"

namespace eng {

struct CameraRig::Phases {
  static void Update();  // picks the active camera, after destruction and before rendering
};

}  // namespace eng

#pragma once
// The camera rig: once a frame, after destruction and before rendering, it picks the virtual
// camera to show (see VirtualCamera; one rendering into a texture is never shown) and cuts to it, or, with
// SetBlendSeconds, blends to it. Each cut to a camera is traced as {"k":"camera","name":<its object's name>};
// when no camera is left the rig keeps the last view, and the next camera to appear is traced again.
//
// From the first virtual camera on (after each reset) the widgets' world-to-screen projection
// (ui::SetWorldToScreen) is the rig's: WorldToViewport in screen pixels, y up; a point behind
// the camera lands far off the screen.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/CameraView.h"

namespace eng {

class VirtualCamera;

class CameraRig {
 public:
  // The frame loop's entry point: platform/render/CameraRigPhases.h, engine-internal.
  struct Phases;

  // The camera chosen at the last Update; nullptr when none (or it has been destroyed since).
  static VirtualCamera* ActiveCamera();
  // The view on screen: the active camera's as it stands now; the last view shown once it is
  // gone; before any, the origin looking along +z with a 60 degree field of view.
  static CameraView ActiveView();
  // A change of camera blends from the view shown at the change to the new camera's (moving
  // with it) over this many seconds of real time, eased in and out; 0 (the default, and after
  // every reset) cuts. The widgets' projection follows the blend. A negative or NaN time cuts.
  static void SetBlendSeconds(float seconds);
  static float blendSeconds();
  // The active view's projection at the screen's aspect (see CameraView::WorldToViewport).
  static glm::vec3 WorldToViewport(const glm::vec3& world);

  // The virtual cameras' side.
  static void Register(VirtualCamera* camera);  // held by handle, so a destroyed one drops out
  static std::uint64_t NextRaise();             // a counter, larger for every later raise
};

}  // namespace eng

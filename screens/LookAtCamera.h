#pragma once
// A billboard: after every frame's updates it turns so that its front faces the main camera
// (its forward axis points away from the camera, as a label is read). The main camera is the
// camera rig's active one, taken when it starts, or later once there is one; while there is
// none it keeps its rotation. It faces the view on screen, blends included.
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class LookAtCamera : public eng::Component {
 public:
  eng::Handle<eng::VirtualCamera> cam;

  void Start() override;
  void LateUpdate() override;
};

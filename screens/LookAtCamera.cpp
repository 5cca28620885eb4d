#include "screens/LookAtCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/render/CameraRig.h"
#include "platform/scene/Transform.h"

void LookAtCamera::Start() { cam = eng::CameraRig::ActiveCamera(); }

void LookAtCamera::LateUpdate() {
  // The rig picks its camera at the end of a frame, so a billboard made with the camera finds it
  // one frame later.
  if (!cam) cam = eng::CameraRig::ActiveCamera();
  if (!cam) return;
  eng::Transform& tr = transform();
  tr.LookAt(eng::CameraRig::ActiveView().position);
  tr.SetRotation(tr.rotation() * glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
}

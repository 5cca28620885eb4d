/*
 * Works out a view on demand from the camera's transform, letting a live follow target replace the
 * position and a live look-at target the rotation; setting the priority or enabling takes a fresh
 * raise number from CameraRig.
 */
#include "platform/render/VirtualCamera.h"

#include <cmath>

#include "platform/render/CameraRig.h"

namespace eng {

void VirtualCamera::SetPriority(int priority) {
  priority_ = priority;
  raisedAt_ = CameraRig::NextRaise();
}

CameraView VirtualCamera::View() const {
  CameraView view{transform().position(), transform().rotation(), fieldOfView};
  if (GameObject* target = follow.Get()) view.position = target->transform().position() + followOffset;
  if (GameObject* target = lookAt.Get()) {
    const glm::vec3 dir = target->transform().position() - view.position;
    if (glm::dot(dir, dir) > 1e-12f) {
      const glm::vec3 forward = glm::normalize(dir);
      // Near vertical, y would be almost parallel to forward, so z serves as up.
      const glm::vec3 up = std::fabs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      view.rotation = glm::quatLookAtLH(forward, up);  // looks down +z, our forward
    }
  }
  return view;
}

void VirtualCamera::Awake() { CameraRig::Register(this); }

void VirtualCamera::OnEnable() { raisedAt_ = CameraRig::NextRaise(); }

}  // namespace eng

#pragma once
// A virtual camera of the camera rig: a view the rig may cut to. Of the virtual cameras that
// are active and enabled, the rig shows the one of highest priority; between equal priorities,
// the one raised last (its priority set, even to the same value, or it was enabled) wins.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/CameraView.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace eng {

class VirtualCamera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // With a live follow target the camera stands at the target's position + followOffset
  // (world units); with a live look-at target it turns to face that target. Otherwise its own
  // transform places it.
  Handle<GameObject> follow;
  glm::vec3 followOffset{0.0f};
  Handle<GameObject> lookAt;
  // Set: the camera renders into this texture instead of the screen, and the rig never picks it.
  std::shared_ptr<RenderTexture> targetTexture;

  int priority() const { return priority_; }                      // 10 by default
  void SetPriority(int priority);                                 // also raises it among equal priorities
  const std::string& name() const { return gameObject()->name; }  // its object's name, as traced

  // Where it looks from now, follow and look-at applied.
  CameraView View() const;
  std::uint64_t raisedAt() const { return raisedAt_; }  // larger is more recent

  void Awake() override;     // registers with the rig
  void OnEnable() override;  // raises it among equal priorities

 private:
  int priority_ = 10;
  std::uint64_t raisedAt_ = 0;
};

}  // namespace eng

#pragma once
// What every collider shares. A collider is a shape in its object's space (centre and size
// scaled by the object's lossy scale, rotated and placed by its world rotation and position),
// read from the transform afresh at every fixed step and every query, so gameplay, tweens and
// navigation may write transforms directly. A collider counts while it is enabled and its object
// is active in the hierarchy; a collider with no volume (a zero scale or size) touches nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/base/Bounds.h"
#include "platform/physics/CollisionShape.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace eng {

class Rigidbody;
namespace physics_detail {
struct Access;
}

class Collider : public Component {
 public:
  ~Collider() override;

  glm::vec3 center{0.0f};  // in the object's space
  // A trigger reports contacts and stops nothing. A pair of colliders reports contacts when at
  // least one of them is a trigger and at least one has a rigid body (kinematic or not).
  bool isTrigger = false;

  int layer() const { return gameObject()->layer; }
  const std::string& tag() const { return gameObject()->tag; }
  // The rigid body on this object, else on the nearest parent that has one; nullptr when none.
  Rigidbody* attachedRigidbody() const;
  // World-space bounds as the transform is now; a collider with no volume has empty bounds at
  // its centre.
  Bounds bounds() const;
  // The world-space shape as the transform is now.
  virtual CollisionShape WorldShape() const = 0;

  // A collider destroyed while touching: the far side hears OnTriggerExit at the next fixed
  // step, or at the end of the frame if its memory is freed before a step comes.
  void OnDestroy() final;
  // A collider enabled or activated is brought up to date for the queries.
  void OnEnable() final;

 protected:
  Collider();
  // The object's world pose, shared by the shapes.
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;  // lossy, signed
  };
  Pose WorldPose() const;

 private:
  friend class Physics;
  friend struct physics_detail::Access;
  std::size_t registryIndex_ = 0;
  std::uint32_t querySlot_ = 0;             // in the queries' grid
  std::uint32_t firstPair_ = 0xFFFF'FFFFu;  // its first pair in the touching list, if any
};

// The first T on the collider's own object, then on its parents in turn; nullptr when none or
// when the collider is gone.
template <class T>
T* FindInParents(const Collider* collider) {
  if (IsDestroyed(collider)) return nullptr;
  return collider->gameObject()->GetComponentInParent<T>();
}

}  // namespace eng

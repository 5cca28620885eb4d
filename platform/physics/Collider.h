#pragma once
// What every collider shares. A collider is a shape in its object's space (centre and size
// scaled by the object's lossy scale, rotated and placed by its world rotation and position),
// read from the transform at every fixed step and, for the queries, whenever its transform (or
// a parent's) or its shape settings are written, so gameplay, tweens and navigation may write
// transforms directly. A collider counts while it is enabled and its object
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

class Collider;
class Rigidbody;
namespace physics_detail {
struct Access;
// The collider's shape settings changed: the queries refresh it before the next one.
void NoteShape(Collider* collider);
}  // namespace physics_detail

// A shape setting (a centre, a size): reads as its glm vector; every whole-value write notes the
// collider, so the queries see it at once. A write to one component (center.x = 1) is seen from
// the next fixed step.
template <class T>
class ShapeVector : public T {
 public:
  ShapeVector(Collider& owner, const T& value) : T(value), owner_(&owner) {}
  ShapeVector(const ShapeVector&) = delete;
  ShapeVector& operator=(const ShapeVector& other) {
    if (this != &other) *this = static_cast<const T&>(other);
    return *this;
  }
  ShapeVector& operator=(const T& value) {
    T::operator=(value);
    physics_detail::NoteShape(owner_);
    return *this;
  }
  template <class U>
  ShapeVector& operator+=(const U& u) {
    return *this = static_cast<const T&>(*this) + u;
  }
  template <class U>
  ShapeVector& operator-=(const U& u) {
    return *this = static_cast<const T&>(*this) - u;
  }
  template <class U>
  ShapeVector& operator*=(const U& u) {
    return *this = static_cast<const T&>(*this) * u;
  }
  typename T::value_type operator[](typename T::length_type i) const { return T::operator[](i); }

 private:
  Collider* owner_;
};

// A shape setting (a radius, a height, an axis): reads as its value; every write notes the
// collider, so the queries see it at once.
template <class T>
class ShapeValue {
 public:
  ShapeValue(Collider& owner, T value) : value_(value), owner_(&owner) {}
  ShapeValue(const ShapeValue&) = delete;
  ShapeValue& operator=(const ShapeValue& other) {
    if (this != &other) *this = other.value_;
    return *this;
  }
  ShapeValue& operator=(T value) {
    value_ = value;
    physics_detail::NoteShape(owner_);
    return *this;
  }
  ShapeValue& operator+=(T v) { return *this = value_ + v; }
  ShapeValue& operator-=(T v) { return *this = value_ - v; }
  ShapeValue& operator*=(T v) { return *this = value_ * v; }
  operator T() const { return value_; }
  T get() const { return value_; }

 private:
  T value_;
  Collider* owner_;
};

class Collider : public Component {
 public:
  ~Collider() override;

  ShapeVector<glm::vec3> center{*this, glm::vec3(0.0f)};  // in the object's space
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

#pragma once
// The contact callbacks. A component that also inherits ContactListener hears the contacts of
// its object's colliders and, on a rigid body's object, those of every collider the body carries:
//   class Gate : public eng::Component, public eng::ContactListener { ... };
// Trigger callbacks run inside the fixed step, after every contact of that step is known:
// Enter on the first step a pair touches, Stay on each later step it still touches (not on the
// enter step), Exit on the first step it no longer does. They reach disabled components too
// (so one can enable itself in response), but not components of inactive or destroyed objects.
namespace eng {

class Collider;
struct Collision;

class ContactListener {
 public:
  virtual ~ContactListener() = default;

  // other is the collider on the far side; on an exit it may already be destroyed
  // (eng::IsDestroyed(other)), but it is never a dangling pointer during the call.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

  // A non-kinematic body landing on the ground plane: once per landing, on the body's object.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

}  // namespace eng

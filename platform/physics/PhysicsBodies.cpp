// Rigid bodies: integration, the ground plane and the landings it reports.
#include <cmath>
#include <string>
#include <typeinfo>

#include "platform/base/Contain.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace eng {

using namespace physics_detail;

namespace {

// A body this close above the plane still rests on it (metres).
constexpr float kGroundSkin = 1e-4f;

}  // namespace

namespace physics_detail {

// Shifts an object by a world-space delta. Without a parent, local and world position are the
// same, so the delta is added directly. positionWritten is put back afterwards, so a move made by
// physics leaves no trace in that flag.
void MoveWorld(Transform& t, const glm::vec3& delta) {
  const bool written = t.positionWritten;
  if (t.parent())
    t.SetPosition(t.position() + delta);
  else
    t.localPosition += delta;
  t.positionWritten = written;
}

void DeliverLandings(State& s) {
  for (const Landing& l : s.landings) {
    if (!l.body->Alive()) continue;  // destroyed by an earlier landing's listener
    Collision collision;
    collision.otherName = Physics::kGroundName;
    collision.otherTag = Physics::kGroundName;
    collision.rigidbody = l.body;
    // Read at delivery, so an earlier listener that moved the body shifts the contact point; the
    // impact velocity was saved before the landing zeroed it.
    const glm::vec3 at = l.body->transform().position();
    collision.point = glm::vec3(at.x, Physics::groundHeight, at.z);
    collision.impactVelocity = l.velocity;
    GameObject* go = l.body->gameObject();
    if (!go->Alive() || !go->activeInHierarchy()) continue;
    const auto& components = go->components();
    const std::size_t count = components.size();
    // The count is fixed up front, so components added by a callback are not called for this
    // landing; the second test covers a list that shrank.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
      Component* c = components[i].get();
      if (!c->Alive()) continue;
      if (auto* listener = dynamic_cast<ContactListener*>(c)) {
        Contain([&] { return "OnCollisionEnter of " + TypeName(typeid(*c)) + " on \"" + go->name + "\""; },
                [&] { listener->OnCollisionEnter(collision); });
      }
      if (!go->Alive() || !go->activeInHierarchy()) break;
    }
  }
}

}  // namespace physics_detail

void Physics::Integrate(float dt) {
  State& s = S();
  for (Rigidbody* b : s.bodies) {
    if (!b) continue;
    // Reset before any skip below, because BuildProxies and ResolveGround read these fields for
    // skipped bodies too.
    b->simulated_ = false;
    b->stepLowest_ = kInfinity;
    b->stepLift_ = 0.0f;
    if (!b->Alive()) continue;
    // A rigid body has no enabled switch of its own: isKinematic is its switch.
    if (b->isKinematic || !b->gameObject()->activeInHierarchy()) {
      // Pending pushes are dropped, not saved up. Clearing grounded_ means a body that resumes on
      // the plane reports a new landing.
      b->pendingAcceleration_ = b->pendingVelocityChange_ = glm::vec3(0.0f);
      b->grounded_ = false;
      continue;
    }
    const glm::vec3 acceleration =
        b->pendingAcceleration_ + (b->useGravity ? Physics::gravity : glm::vec3(0.0f));
    glm::vec3 v = b->velocity + b->pendingVelocityChange_ + acceleration * dt;
    // Dividing keeps the direction however large the drag: 10 m/s with drag 1 and dt 0.02 gives 10
    // / 1.02, about 9.8.
    if (b->drag > 0.0f) v /= 1.0f + b->drag * dt;
    b->pendingAcceleration_ = b->pendingVelocityChange_ = glm::vec3(0.0f);
    b->velocity = v;
    MoveWorld(b->transform(), v * dt);
    b->simulated_ = true;
  }
}

void Physics::ResolveGround() {
  State& s = S();
  s.landings.clear();
  bool lifted = false;
  const float ground = Physics::groundHeight;
  for (Rigidbody* b : s.bodies) {
    if (!b || !b->simulated_) continue;
    const float lowest = b->stepLowest_;
    // The lowest point stays infinite when the body has no active solid collider, so such a body
    // falls through the plane.
    if (!Physics::groundEnabled || !std::isfinite(lowest)) {
      b->grounded_ = false;
      continue;
    }
    if (lowest < ground) {
      b->stepLift_ = ground - lowest;
      MoveWorld(b->transform(), glm::vec3(0.0f, b->stepLift_, 0.0f));
      lifted = true;
    }
    // Uses the height before the lift. A body moving upwards is still lifted out of the plane but
    // keeps its velocity and does not land.
    const bool resting = lowest <= ground + kGroundSkin && b->velocity.y <= 0.0f;
    if (resting) {
      // grounded_ still holds the last step's result here, so a body that stays at rest lands only
      // once.
      if (!b->grounded_) s.landings.push_back({b, b->velocity});
      b->velocity = glm::vec3(0.0f);
    }
    b->grounded_ = resting;
  }
  // The proxies were built before the lift, so their shapes and boxes are shifted to match before
  // the grid and pair search use them.
  if (!lifted) return;
  StepProxies& p = s.proxies;
  for (std::size_t i = 0; i < p.keys.size(); ++i) {
    ProxyKey& key = p.keys[i];
    if (!key.body || key.body->stepLift_ == 0.0f) continue;
    p.shapes[i].shape.Translate(glm::vec3(0.0f, key.body->stepLift_, 0.0f));
    key.box = p.shapes[i].shape.bounds();
  }
}

}  // namespace eng

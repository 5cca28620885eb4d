// The physics service: its state, the registries and the step. Bodies, contacts, queries and
// the broad phase each have their own file.
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/base/Reset.h"
#include "platform/base/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

using namespace physics_detail;

namespace physics_detail {

State& S() {
  static State* s = new State();
  return *s;
}

void NoteShape(Collider* collider) { S().grid.Note(Access::QuerySlot(collider)); }

}  // namespace physics_detail

namespace {

ResetHook g_reset{[] {
  State& s = S();
  for (std::size_t k = 0; k < s.touching.size(); ++k) {
    if (!s.links[k].live) continue;
    Access::FirstPair(s.touching[k].a) = kNone;
    Access::FirstPair(s.touching[k].b) = kNone;
  }
  s.touching.clear();
  s.links.clear();
  s.liveTouching = 0;
  s.next.clear();
  s.proxies.Clear();
  s.bodyTable.clear();
  s.landings.clear();
  s.stepping = false;
  // The registries and the queries' grid hold only live colliders and bodies (the world reset
  // freed the rest); the next step compacts the registries' holes.
  Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f);
  Physics::groundEnabled = true;
  Physics::groundHeight = 0.0f;
}};

}  // namespace

// ---- registry ----------------------------------------------------------------------------------

void Physics::Register(Collider* collider) {
  State& s = S();
  collider->registryIndex_ = s.colliders.size();
  s.colliders.push_back(collider);
  collider->querySlot_ = s.grid.Add(collider);
}

void Physics::Unregister(Collider* collider) {
  State& s = S();
  const std::size_t i = collider->registryIndex_;
  if (i < s.colliders.size() && s.colliders[i] == collider) {
    s.colliders[i] = nullptr;
    s.colliderHoles = true;
  }
  s.grid.Remove(collider->querySlot_);
  // Normally gone already (ColliderDestroyed); this covers a collider freed without its hooks.
  TakePairsOf(s, collider, nullptr);
}

void Physics::ColliderEnabled(Collider* collider) { S().grid.Note(collider->querySlot_); }

void Physics::Register(Rigidbody* body) {
  State& s = S();
  body->registryIndex_ = s.bodies.size();
  s.bodies.push_back(body);
}

void Physics::Unregister(Rigidbody* body) {
  State& s = S();
  const std::size_t i = body->registryIndex_;
  if (i < s.bodies.size() && s.bodies[i] == body) {
    s.bodies[i] = nullptr;
    s.bodyHoles = true;
  }
}

void Physics::CompactRegistries() {
  State& s = S();
  if (s.colliderHoles) {
    std::erase(s.colliders, nullptr);
    for (std::size_t i = 0; i < s.colliders.size(); ++i) s.colliders[i]->registryIndex_ = i;
    s.colliderHoles = false;
  }
  if (s.bodyHoles) {
    std::erase(s.bodies, nullptr);
    for (std::size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->registryIndex_ = i;
    s.bodyHoles = false;
  }
}

// ---- the step ----------------------------------------------------------------------------------

void Physics::Step() {
  State& s = S();
  if (s.stepping) return;
  s.stepping = true;
  CompactRegistries();
  Integrate(Time::fixedDeltaTime());
  BuildProxies();
  ResolveGround();
  s.grid.SyncStep(s.proxies);
  s.next.clear();
  FindPairs(s.proxies, s.next);
  // Everything of this step is known before any listener runs.
  DeliverLandings(s);
  DeliverContacts(s);
  s.stepping = false;
}

std::size_t Physics::TouchingPairCount() { return S().liveTouching; }

}  // namespace eng

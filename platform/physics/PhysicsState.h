#pragma once
// The physics service's state and the helpers its files share (bodies, contacts, queries, the
// broad phase). Not for the game: the game's entry point is Physics.h.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Bounds.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/ContactListener.h"
#include "platform/scene/Component.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace physics_detail {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kNone = 0xFFFF'FFFFu;

// The physics bookkeeping a collider carries.
struct Access {
  static std::uint32_t& FirstPair(Collider* c) { return c->firstPair_; }
  static std::uint32_t QuerySlot(const Collider* c) { return c->querySlot_; }
  // The component as a contact listener, or nullptr; cast once per component.
  static ContactListener* ListenerOf(Component* c) {
    if (!c->contactListenerKnown_) {
      c->contactListener_ = dynamic_cast<ContactListener*>(c);
      c->contactListenerKnown_ = true;
    }
    return static_cast<ContactListener*>(c->contactListener_);
  }
};

// Two touching colliders, keyed by their creation serials. Both pointers stay valid while the
// pair is live: a destroyed collider's pairs are marked dead before its memory is freed, and a
// dead pair is never read again.
struct Pair {
  std::uint64_t lo;
  std::uint64_t hi;
  Collider* a;  // the collider with serial lo
  Collider* b;
  bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

// Beside each pair of the touching list: each collider's pairs are chained from its firstPair_
// through these, so its pairs are found in O(its contacts).
struct PairLinks {
  std::uint32_t nextOfA = kNone;  // the next pair of a in the touching list
  std::uint32_t nextOfB = kNone;  // the next pair of b
  bool live = true;
};

// The rigid body of each object carrying one, for the step: an open-addressed table.
struct BodySlot {
  const GameObject* object;
  Rigidbody* body;
};

struct Landing {
  Rigidbody* body;
  glm::vec3 velocity;
};

// Every buffer is kept between steps, so a step in the steady state allocates nothing.
struct State {
  std::vector<Collider*> colliders;  // creation order; nullptr where one was freed
  std::vector<Rigidbody*> bodies;
  bool colliderHoles = false;
  bool bodyHoles = false;
  StepProxies proxies;  // this step's active colliders
  std::vector<BodySlot> bodyTable;
  std::vector<Pair> touching;    // after the last step, sorted; dead pairs are skipped
  std::vector<PairLinks> links;  // one for each pair of touching
  std::size_t liveTouching = 0;
  std::vector<Pair> next;
  std::vector<Collider*> exits;  // the far sides of a destroyed collider's pairs
  std::vector<Landing> landings;
  QueryGrid grid;
  std::vector<std::pair<std::uint64_t, Collider*>> hits;  // a query's, by serial
  bool stepping = false;
};

// Never destroyed: colliders freed during static destruction still unregister safely.
State& S();

enum class Contact { Enter, Stay, Exit };

// The body found for the collider's object or its parents when the step began, or nullptr.
Rigidbody* StepBody(const State& s, const Collider* c);
// Physics moves are not gameplay writes: navigation must not take them for a teleport.
void MoveWorld(Transform& t, const glm::vec3& delta);
// The side of self: its object's listeners, then its rigid body's object when that is a parent.
void DeliverSide(Collider* self, Collider* other, Contact what, bool inStep);
// A collider's pairs leave the touching list (dead) and its far sides are returned in pair order.
void TakePairsOf(State& s, Collider* c, std::vector<Collider*>* farSides);
// Links each pair of the touching list into its colliders' chains.
void LinkPairs(State& s);
void DeliverLandings(State& s);
void DeliverContacts(State& s);

}  // namespace physics_detail
}  // namespace eng

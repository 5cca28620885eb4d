// Trigger contacts: the step's view of each collider, the touching pairs, and Enter, Stay and
// Exit; a destroyed collider's exits.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/base/Contain.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace eng {

using namespace physics_detail;

namespace {

const char* HookName(Contact what) {
  switch (what) {
    case Contact::Enter:
      return "OnTriggerEnter";
    case Contact::Stay:
      return "OnTriggerStay";
    case Contact::Exit:
      break;
  }
  return "OnTriggerExit";
}

void Notify(GameObject* go, Collider* other, Contact what) {
  if (!go->Alive() || !go->activeInHierarchy()) return;
  const auto& components = go->components();
  const std::size_t count = components.size();  // components added by a callback wait for the next
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->Alive()) continue;
    ContactListener* listener = Access::ListenerOf(c);
    if (!listener) continue;
    // A listener that throws loses that one call; the step's other callbacks still run.
    Contain(
        [&] {
          return std::string(HookName(what)) + " of " + TypeName(typeid(*c)) + " on \"" + go->name + "\"";
        },
        [&] {
          switch (what) {
            case Contact::Enter:
              listener->OnTriggerEnter(other);
              break;
            case Contact::Stay:
              listener->OnTriggerStay(other);
              break;
            case Contact::Exit:
              listener->OnTriggerExit(other);
              break;
          }
        });
    if (!go->Alive() || !go->activeInHierarchy()) return;  // a callback destroyed or hid it
  }
}

std::size_t HashObject(const GameObject* go, std::size_t mask) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(go) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
}

// The body found for the object when the step began (its first in creation order), or nullptr.
Rigidbody* TableBody(const State& s, const GameObject* go) {
  if (s.bodyTable.empty()) return nullptr;
  const std::size_t mask = s.bodyTable.size() - 1;
  for (std::size_t i = HashObject(go, mask);; i = (i + 1) & mask) {
    const BodySlot& slot = s.bodyTable[i];
    if (slot.object == go) return slot.body;
    if (!slot.object) return nullptr;
  }
}

void Deliver(const Pair& p, Contact what) {
  DeliverSide(p.a, p.b, what, true);
  DeliverSide(p.b, p.a, what, true);
}

}  // namespace

namespace physics_detail {

// The step's view of attachedRigidbody(): the same walk up the parents, with a table look-up in
// place of a scan of each object's components.
Rigidbody* StepBody(const State& s, const Collider* c) {
  for (const GameObject* g = c->gameObject(); g; g = g->parent())
    if (Rigidbody* body = TableBody(s, g)) return body;
  return nullptr;
}

// A destroyed collider's side hears nothing. Inside a step the body is the one found when the
// step began; a body removed by a listener since is skipped.
void DeliverSide(Collider* self, Collider* other, Contact what, bool inStep) {
  if (!self->Alive()) return;
  GameObject* own = self->gameObject();
  Notify(own, other, what);
  if (!self->Alive()) return;
  Rigidbody* body = inStep ? StepBody(S(), self) : self->attachedRigidbody();
  if (body && body->Alive() && body->gameObject() != own) Notify(body->gameObject(), other, what);
}

void TakePairsOf(State& s, Collider* c, std::vector<Collider*>* farSides) {
  std::uint32_t& first = Access::FirstPair(c);
  for (std::uint32_t i = first; i < s.touching.size();) {
    const Pair& p = s.touching[i];
    PairLinks& links = s.links[i];
    // Only the pointers are compared: the far side of a dead pair may be freed.
    const bool isA = p.a == c;
    const std::uint32_t next = isA ? links.nextOfA : links.nextOfB;
    if (links.live) {
      links.live = false;
      --s.liveTouching;
      if (farSides) farSides->push_back(isA ? p.b : p.a);
    }
    i = next;
  }
  first = kNone;
}

void LinkPairs(State& s) {
  s.links.assign(s.touching.size(), PairLinks{});
  // From the back, so each chain runs in pair order.
  for (std::size_t k = s.touching.size(); k-- > 0;) {
    const Pair& p = s.touching[k];
    PairLinks& links = s.links[k];
    const auto i = static_cast<std::uint32_t>(k);
    links.nextOfA = Access::FirstPair(p.a);
    Access::FirstPair(p.a) = i;
    links.nextOfB = Access::FirstPair(p.b);
    Access::FirstPair(p.b) = i;
  }
  s.liveTouching = s.touching.size();
}

void DeliverContacts(State& s) {
  const std::vector<Pair>& before = s.touching;
  const std::vector<Pair>& now = s.next;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < before.size() || j < now.size()) {
    if (i < before.size() && !s.links[i].live) {  // its collider was destroyed and has had its exits
      ++i;
    } else if (j == now.size() || (i < before.size() && before[i] < now[j])) {
      Deliver(before[i++], Contact::Exit);
    } else if (i == before.size() || now[j] < before[i]) {
      Deliver(now[j++], Contact::Enter);
    } else {
      Deliver(now[j++], Contact::Stay);
      ++i;
    }
  }
  // Every registered collider's chain is cleared, not just those of the live pairs: the partner of
  // a collider destroyed since the last step still points at its dead pair, and a chain left
  // stale would lead into the new list's pairs (a destroyed collider has cleared its own).
  for (Collider* c : s.colliders)
    if (c) Access::FirstPair(c) = kNone;
  s.touching.swap(s.next);
  s.next.clear();
  LinkPairs(s);
}

}  // namespace physics_detail

void Physics::BuildProxies() {
  State& s = S();
  // Every live body by its object, first in creation order.
  std::size_t size = 16;
  while (size < s.bodies.size() * 2) size *= 2;
  s.bodyTable.assign(size, BodySlot{nullptr, nullptr});
  for (Rigidbody* b : s.bodies) {
    if (!b || !b->Alive()) continue;
    for (std::size_t i = HashObject(b->gameObject(), size - 1);; i = (i + 1) & (size - 1)) {
      BodySlot& slot = s.bodyTable[i];
      if (slot.object == b->gameObject()) break;
      if (!slot.object) {
        slot = {b->gameObject(), b};
        break;
      }
    }
  }

  StepProxies& p = s.proxies;
  p.Clear();
  for (Collider* c : s.colliders) {
    if (!c || !c->isActiveAndEnabled()) continue;
    const CollisionShape shape = c->WorldShape();
    if (shape.Empty()) continue;
    Rigidbody* body = StepBody(s, c);
    const Bounds box = shape.bounds();
    if (body && body->simulated_ && !c->isTrigger) body->stepLowest_ = std::min(body->stepLowest_, box.min.y);
    p.keys.push_back({box, c->gameObject(), body, c->isTrigger ? kTrigger : 0u, glm::ivec4(0)});
    p.shapes.push_back({shape, c, c->CreationSerial()});
  }
}

void Physics::ColliderDestroyed(Collider* collider) {
  State& s = S();
  if (s.stepping) return;  // cannot happen: destruction hooks never run inside a step
  // A listener may destroy more; each call keeps its own list.
  std::vector<Collider*> farSides;
  farSides.swap(s.exits);
  farSides.clear();
  TakePairsOf(s, collider, &farSides);
  for (Collider* other : farSides) DeliverSide(other, collider, Contact::Exit, false);
  farSides.clear();
  s.exits.swap(farSides);
}

}  // namespace eng

#pragma once
// A behaviour attached to a game object. The engine calls its hooks in one fixed order:
// Awake at creation (all of a scene load before any Start), OnEnable/OnDisable as it becomes
// active and enabled or stops being so, Start before its first Update, Update, LateUpdate,
// FixedUpdate on each fixed step, OnDestroy at the end of the frame it was destroyed in, and
// OnApplicationQuit once when the game quits.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

namespace eng {

class GameObject;
class Transform;
namespace physics_detail {
struct Access;
}

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }  // never nullptr once added
  Transform& transform() const;                      // its object's

  bool enabled() const { return enabled_; }
  // Runs OnEnable or OnDisable at the call when its object is active and it has awoken.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;  // enabled, alive and on an object active in the hierarchy

  // Owned timed sequence: cancelled when this object is destroyed and, with stopOnDeactivate,
  // when it is deactivated. Runs synchronously up to its first wait before this returns.
  SequenceHandle StartCoroutine(Sequence sequence, bool stopOnDeactivate = false);
  // The same for a callable that makes the sequence, such as a lambda coroutine capturing this:
  // the callable is kept alive until the sequence ends. Not called when nothing may start.
  template <detail::SequenceFactory F>
  SequenceHandle StartCoroutine(F&& make, bool stopOnDeactivate = false) {
    if (!MayStart(stopOnDeactivate)) return {};
    return Sequences::Start(this, std::forward<F>(make), stopOnDeactivate);
  }
  void StopAllCoroutines();  // cancels every sequence this component owns, at the call

  // Hooks; one that throws is logged (`Update of EnemyUnit on "Enemy" failed: ...`) and skipped.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  // Rises with each component added to the world: the creation order of type searches.
  std::uint64_t CreationSerial() const { return serial_; }

 private:
  friend class GameObject;
  friend class World;
  friend class Sequences;
  friend struct physics_detail::Access;
  bool MayStart(bool stopOnDeactivate) const;
  SequenceRunner* ownedSequences_ = nullptr;  // head of the list of sequences it owns
  GameObject* owner_ = nullptr;
  std::uint64_t serial_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  // Physics' cache of this component as a contact listener (its dynamic type never changes), so
  // a contact costs no cross-cast per component and step.
  void* contactListener_ = nullptr;
  bool contactListenerKnown_ = false;
};

// How a failed call on a component is named in the log: `Update of EnemyUnit on "Enemy"`.
std::string HookSite(std::string_view hook, const Component& component);

}  // namespace eng

#pragma once
// Every live object, in creation order, and the lifecycle that runs their hooks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace eng {

class Scene;

// The components of one concrete type, in creation order; entries may be destroyed (check
// Alive) until the frame's destruction phase drops them.
struct TypeEntry {
  explicit TypeEntry(std::type_index t) : type(t) {}
  std::type_index type;
  std::vector<Component*> members;
  std::uint64_t added = 0;  // components of this type ever attached
};

class World {
 public:
  // A new object: a root of the scene being built (or the active scene), or a child of parent.
  // The world owns it; a parent that is null or destroyed makes it a root.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Absent at once (handles, searches, hubs, its sequences cancelled); hooks and memory in the
  // frame's destruction phase. Null or already destroyed: nothing.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);  // the same, for one component
  // Moves the object's whole tree to the kept scene, which no single load unloads.
  static void DontDestroyOnLoad(GameObject* object);
  // Makes a live object a root of scene, keeping its world pose (SceneManager checks the scene).
  static void MoveToScene(GameObject* object, Scene* scene);

  // Objects made between Begin and End get their creation hooks only at the last End, so a
  // template or a scene is complete before any of its Awake hooks runs. BeginBuild returns the
  // mark AbortBuild takes.
  struct BuildMark {
    std::size_t made = 0;   // objects already waiting for their hooks
    std::size_t depth = 0;  // builds open before this one
  };
  static BuildMark BeginBuild(Scene* target = nullptr);
  static void EndBuild();
  // Ends the build begun at mark whose builder failed: every object made since then is destroyed
  // before any of its hooks ran, and the builds open are those open before it.
  static void AbortBuild(BuildMark mark);
  static Scene* BuildTarget();  // the innermost scene being built, or nullptr

  // Components in creation order; entries may be destroyed (check Alive).
  static const std::vector<Component*>& AllComponents() { return all_; }
  static std::size_t ObjectCount() { return objects_.size(); }  // in memory, destroyed ones included

  // One entry per concrete component type seen so far, in the order they first appeared.
  static const std::vector<std::unique_ptr<TypeEntry>>& TypeEntries() { return types_; }
  // Moves on whenever a type appears or an empty type gains a member, so a cached answer to
  // "which types are a T" is recomputed only then.
  static std::uint64_t TypeEpoch() { return typeEpoch_; }

  // The frame loop's entry points: platform/scene/FramePhases.h, engine-internal.
  struct Phases;

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  static void Attach(GameObject* owner, std::unique_ptr<Component> component, bool updates, bool lateUpdates,
                     bool fixedUpdates);
  static void ListByType(Component* c);
  static void PropagateActive(GameObject* object);
  static void Activate(Component* c);  // Awake if needed, then OnEnable if enabled
  static void CallEnable(Component* c);
  static void CallDisable(Component* c);
  static void MarkDestroyed(GameObject* object);
  static void RunDestroyHooks(Component* component);
  static void RunDestroyHooks(GameObject* object);
  static void Free(GameObject* object);
  static void DetachFromParentOrScene(GameObject* object);
  template <class F>
  static void RunPhase(const std::vector<Component*>& list, F call);

  static inline std::vector<std::unique_ptr<GameObject>> objects_;
  static inline std::vector<Component*> all_;
  static inline std::vector<std::unique_ptr<TypeEntry>> types_;
  static inline std::unordered_map<std::type_index, TypeEntry*> typeLookup_;
  static inline std::uint64_t typeEpoch_ = 1;
  static inline std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
  static inline std::vector<Component*> pendingStart_, startBatch_;
  static inline std::vector<GameObject*> pendingAwake_;
  static inline std::vector<GameObject*> destroyQueue_;
  static inline std::vector<Component*> componentDestroyQueue_;
  static inline std::vector<Scene*> buildTargets_;
  static inline int buildDepth_ = 0;
  static inline std::uint64_t nextSerial_ = 1;
  static inline bool freedSome_ = false;
};

// The game's short forms.
inline GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr) {
  return World::Create(std::move(name), parent);
}
inline void Destroy(GameObject* object) { World::Destroy(object); }
inline void Destroy(Component* component) { World::Destroy(component); }
// Destroys the object once `seconds` of game time have passed (at once for 0 or less); nothing
// happens if it is gone by then. The wait is free-running: it outlives a deactivation.
void Destroy(GameObject* object, float seconds);
inline void DontDestroyOnLoad(GameObject* object) { World::DontDestroyOnLoad(object); }

namespace detail {

// Which concrete types are a T, worked out once per type: a type is tested on one of its
// members, so one whose members are all gone waits until it has one again.
template <class T>
struct TypeMatches {
  static inline std::uint64_t epoch = 0;
  static inline std::vector<std::uint8_t> verdict;  // per entry: 0 untested, 1 a T, 2 not
  static inline std::vector<const TypeEntry*> lists;
};

template <class T>
const std::vector<const TypeEntry*>& MatchingTypes() {
  using M = TypeMatches<T>;
  if (M::epoch != World::TypeEpoch()) {
    const auto& entries = World::TypeEntries();
    M::verdict.resize(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (M::verdict[i] != 0 || entries[i]->members.empty()) continue;
      const bool isT = dynamic_cast<T*>(entries[i]->members.front()) != nullptr;
      M::verdict[i] = isT ? 1 : 2;
      if (isT) M::lists.push_back(entries[i].get());
    }
    M::epoch = World::TypeEpoch();
  }
  return M::lists;
}

inline bool Found(const Component* c, bool includeInactive) {
  return c->Alive() && (includeInactive || c->gameObject()->activeInHierarchy());
}

}  // namespace detail

// All components of type T on objects active in the hierarchy (or all, with includeInactive),
// in creation order. Costs the T's in the world, not every component.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  const auto& lists = detail::MatchingTypes<T>();
  if (lists.size() == 1) {
    for (Component* c : lists.front()->members)
      if (detail::Found(c, includeInactive)) out.push_back(dynamic_cast<T*>(c));
    return out;
  }
  // Several concrete types: merged back into creation order.
  std::vector<std::size_t> at(lists.size(), 0);
  for (;;) {
    Component* next = nullptr;
    std::size_t from = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const auto& members = lists[i]->members;
      if (at[i] < members.size() && (!next || members[at[i]]->CreationSerial() < next->CreationSerial())) {
        next = members[at[i]];
        from = i;
      }
    }
    if (!next) return out;
    ++at[from];
    if (detail::Found(next, includeInactive)) out.push_back(dynamic_cast<T*>(next));
  }
}

// Calls f(T&) for each component of type T on an object active in the hierarchy, in no set
// order and without building a list, for a front end that reads the world every frame. f must
// not create or destroy components.
template <class T, class F>
void ForEachObjectOfType(F&& f) {
  for (const TypeEntry* e : detail::MatchingTypes<T>())
    for (Component* c : e->members)
      if (detail::Found(c, false)) f(*static_cast<T*>(c));
}

// The first of FindObjectsOfType<T>(includeInactive), or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Component* first = nullptr;
  for (const TypeEntry* e : detail::MatchingTypes<T>())
    for (Component* c : e->members) {
      if (first && c->CreationSerial() > first->CreationSerial()) break;
      if (detail::Found(c, includeInactive)) {
        first = c;
        break;
      }
    }
  return first ? dynamic_cast<T*>(first) : nullptr;
}

// Moves on whenever a T is added to the world, so "there is no T" can be remembered until then.
template <class T>
std::uint64_t TypeAdditions() {
  std::uint64_t n = 0;
  for (const TypeEntry* e : detail::MatchingTypes<T>()) n += e->added;
  return World::TypeEpoch() + n;
}

}  // namespace eng

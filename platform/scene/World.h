#pragma once
// Every live object, in creation order, and the lifecycle that runs their hooks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace eng {

class Scene;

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

  // The frame loop's entry points: platform/scene/FramePhases.h, engine-internal.
  struct Phases;

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  static void Attach(GameObject* owner, std::unique_ptr<Component> component, bool updates, bool lateUpdates,
                     bool fixedUpdates);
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
inline void DontDestroyOnLoad(GameObject* object) { World::DontDestroyOnLoad(object); }

// All components of type T on objects active in the hierarchy (or all, with includeInactive),
// in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : World::AllComponents())
    if (c && c->Alive() && (includeInactive || c->gameObject()->activeInHierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : World::AllComponents())
    if (c && c->Alive() && (includeInactive || c->gameObject()->activeInHierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

}  // namespace eng

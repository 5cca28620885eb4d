#pragma once
// A scene object: a name, a tag, a layer, activation, a place in the hierarchy, a transform and
// its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SiblingList.h"
#include "platform/scene/Transform.h"

namespace eng {

class GameObject;
class Scene;

namespace detail {
// What a pool hears from its clones.
class CloneTracker {
 public:
  virtual void Track(GameObject* clone) = 0;   // its activeSelf changed
  virtual void Forget(GameObject* clone) = 0;  // destroyed, or freed

 protected:
  ~CloneTracker() = default;
};
}  // namespace detail

class GameObject final : public Object {
 public:
  // Made by World::Create (or CreateGameObject), which places it in the world.
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Its transform, owned by the object and as long-lived.
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }  // its own flag, whatever its parents'
  // Counts the times SetActive(false) deactivated this object (a parent's deactivation does not
  // count): one life runs from an activation to the deactivation that ends it, so a pooled clone
  // handed out again is in a new life.
  std::uint32_t life() const { return life_; }
  // Active itself and under active parents: only then do its components get hooks.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs the enable or disable hooks of everything whose activeInHierarchy changes, at the call;
  // nothing on a destroyed object.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Scene* scene() const;                           // its root's scene; nullptr once destroyed
  GameObject* parent() const { return parent_; }  // nullptr for a root
  // The children in sibling order.
  const SiblingList& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }  // destroyed ones gone
  // The child at index; throws std::out_of_range for an index outside [0, childCount()).
  GameObject* GetChild(int index) const;
  // Keeps the world position unless worldPositionStays is false; nullptr makes it a root of its scene.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;      // among its parent's children or its scene's roots; 0 if neither
  void SetSiblingIndex(int index);  // clamped to [0, siblings - 1]
  void SetAsLastSibling();          // moves it after every sibling
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  GameObject* Find(std::string_view path) const;  // "Child/Grandchild", active or not

  // A new T owned by this object; its Awake and OnEnable run at once when the object is active
  // (at the end of the build inside one). On a destroyed object it is absent from the start.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  // The first live component that is a T, in the order they were added; nullptr when none.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;  // every live one, in the order added
  // Depth first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then each parent up to the root; nullptr when none has one.
  template <class T>
  T* GetComponentInParent() const;

  // Every component, destroyed ones included until the frame frees them.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  friend class SiblingList;
  friend class Pool;

  void AttachComponent(std::unique_ptr<Component> component, bool updates, bool lateUpdates,
                       bool fixedUpdates);
  template <class T, class F>
  void VisitChildren(bool includeInactive, F&& f) const;

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  SiblingList children_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // the scene of a root; children follow their root
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  std::size_t worldIndex_ = 0;
  std::size_t siblingSlot_ = 0;           // entry in the parent's children or the scene's roots
  detail::CloneTracker* pool_ = nullptr;  // the pool of this clone, told of its activation
  std::size_t poolIndex_ = 0;             // entry in that pool's clones
  std::size_t freeIndex_ = 0;             // entry in that pool's free list while inactive
  std::uint32_t life_ = 0;
  bool awakePending_ = false;  // created inside a build that has not finished yet
  bool destroyQueued_ = false;
};

// A weak reference to one life of an object (or of a component's object): reads as nullptr once
// the object is destroyed or deactivated after the handle was taken, so the holder of a pooled
// clone sees that it was returned, and stays absent after the clone is handed out again.
template <class T>
class LifeHandle {
 public:
  LifeHandle() = default;
  LifeHandle(std::nullptr_t) {}
  LifeHandle(T* object) : handle_(object), life_(object ? LifeOf(object) : 0) {}  // NOLINT

  T* Get() const {
    T* t = handle_.Get();
    return t && LifeOf(t) == life_ ? t : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = LifeHandle(); }

 private:
  static std::uint32_t LifeOf(const GameObject* g) { return g->life(); }
  static std::uint32_t LifeOf(const Component* c) { return c->gameObject()->life(); }
  Handle<T> handle_;
  std::uint32_t life_ = 0;
};

namespace detail {
// A component type takes part in a frame phase only when it declares the hook itself.
template <class T>
constexpr bool kUpdates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
constexpr bool kLateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
constexpr bool kFixedUpdates = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  AttachComponent(std::move(owned), detail::kUpdates<T>, detail::kLateUpdates<T>, detail::kFixedUpdates<T>);
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (c->Alive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->Alive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T, class F>
void GameObject::VisitChildren(bool includeInactive, F&& f) const {
  if (!Alive() || (!includeInactive && !activeInHierarchy_)) return;
  for (const auto& c : components_)
    if (c->Alive())
      if (auto* t = dynamic_cast<T*>(c.get())) f(t);
  for (GameObject* child : children_) child->VisitChildren<T>(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitChildren<T>(includeInactive, [&](T* t) {
    if (!found) found = t;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitChildren<T>(includeInactive, [&](T* t) { out.push_back(t); });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace eng

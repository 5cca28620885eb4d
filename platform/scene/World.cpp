#include "platform/scene/World.h"

#include <algorithm>

#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/scene/FramePhases.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Sequence.h"

namespace eng {
namespace {

// Runs one hook of c; one that throws is logged under the hook's name, its component and its
// object, and skipped, and the caller goes on. The failure text captures by value, so the phase
// loops keep nothing on the stack for it.
template <class F>
void Guarded(const char* hook, Component* c, F&& call) {
  Contain([hook, c] { return HookSite(hook, *c); }, call);
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

GameObject* World::Create(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->worldIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent && parent->Alive()) {
    go->parent_ = parent;
    parent->children_.push_back(go);
    go->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    Scene* scene = BuildTarget();
    if (!scene) scene = SceneManager::GetActiveScene();
    go->scene_ = scene;
    if (scene) scene->roots_.push_back(go);
  }
  if (buildDepth_ > 0) {
    go->awakePending_ = true;
    pendingAwake_.push_back(go);
  }
  return go;
}

World::BuildMark World::BeginBuild(Scene* target) {
  const BuildMark mark{pendingAwake_.size(), buildTargets_.size()};
  ++buildDepth_;
  buildTargets_.push_back(target);
  return mark;
}

void World::AbortBuild(BuildMark mark) {
  const std::size_t made = std::min(mark.made, pendingAwake_.size());
  for (std::size_t i = made; i < pendingAwake_.size(); ++i) {
    pendingAwake_[i]->awakePending_ = false;
    Destroy(pendingAwake_[i]);  // never awoken: no hooks, freed at the end of the frame
  }
  pendingAwake_.resize(made);
  // Builds the failed builder left open close with it.
  if (buildTargets_.size() > mark.depth + 1) buildTargets_.resize(mark.depth + 1);
  buildDepth_ = static_cast<int>(buildTargets_.size());
  if (buildDepth_ > 0) EndBuild();
}

Scene* World::BuildTarget() {
  for (auto it = buildTargets_.rbegin(); it != buildTargets_.rend(); ++it)
    if (*it) return *it;
  return nullptr;
}

void World::EndBuild() {
  buildTargets_.pop_back();
  if (--buildDepth_ > 0) return;
  // Hooks may build more; those run inside their own Begin/End.
  std::vector<GameObject*> batch;
  batch.swap(pendingAwake_);
  for (GameObject* go : batch) go->awakePending_ = false;
  for (GameObject* go : batch) {
    if (!go->Alive() || !go->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < go->components_.size(); ++i) Activate(go->components_[i].get());
  }
}

void World::Attach(GameObject* owner, std::unique_ptr<Component> component, bool updates, bool lateUpdates,
                   bool fixedUpdates) {
  Component* c = component.get();
  c->owner_ = owner;
  c->serial_ = nextSerial_++;
  // Added to an object already destroyed: absent from the start and freed with its object, so
  // no phase list keeps it past the free.
  if (!owner->Alive()) c->MarkDead();
  owner->components_.push_back(std::move(component));
  all_.push_back(c);
  ListByType(c);
  if (updates) updaters_.push_back(c);
  if (lateUpdates) lateUpdaters_.push_back(c);
  if (fixedUpdates) fixedUpdaters_.push_back(c);
  if (!owner->awakePending_ && owner->activeInHierarchy_ && owner->Alive()) Activate(c);
}

// Listed under its concrete type, so type searches cost the matching components only.
void World::ListByType(Component* c) {
  const std::type_index type(typeid(*c));
  auto found = typeLookup_.find(type);
  if (found == typeLookup_.end()) {
    types_.push_back(std::make_unique<TypeEntry>(type));
    found = typeLookup_.emplace(type, types_.back().get()).first;
  }
  TypeEntry& entry = *found->second;
  if (entry.members.empty()) ++typeEpoch_;  // a type to test again for the searches
  entry.members.push_back(c);
  ++entry.added;
}

// ---- activation ------------------------------------------------------------------------------

void World::Activate(Component* c) {
  GameObject* go = c->owner_;
  if (!c->Alive() || !go->activeInHierarchy_ || go->awakePending_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    Guarded("Awake", c, [c] { c->Awake(); });
  }
  if (c->Alive() && c->enabled_ && go->activeInHierarchy_ && !c->enableCalled_) CallEnable(c);
}

void World::CallEnable(Component* c) {
  c->enableCalled_ = true;
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
  Guarded("OnEnable", c, [c] { c->OnEnable(); });
}

void World::CallDisable(Component* c) {
  c->enableCalled_ = false;
  Guarded("OnDisable", c, [c] { c->OnDisable(); });
}

void World::PropagateActive(GameObject* go) {
  const bool now = go->activeSelf_ && (!go->parent_ || go->parent_->activeInHierarchy_);
  if (now == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = now;
  if (!go->awakePending_ && go->Alive()) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      if (now) {
        if (!go->activeInHierarchy_) break;  // deactivated again by one of its own hooks
        Activate(c);
      } else {
        if (go->activeInHierarchy_) break;
        Sequences::StopOnDeactivate(c);
        if (c->enableCalled_ && c->Alive()) CallDisable(c);
      }
    }
  }
  // A hook may destroy or reparent a child, so walk the children as they were. The snapshot
  // lives on a shared stack (nested calls push above it and pop back), so steady-state toggles
  // allocate nothing.
  static std::vector<GameObject*> stack;
  const std::size_t first = stack.size();
  stack.insert(stack.end(), go->children_.begin(), go->children_.end());
  const std::size_t last = stack.size();
  for (std::size_t i = first; i < last; ++i)
    if (stack[i]->parent_ == go) PropagateActive(stack[i]);
  stack.resize(first);
}

// ---- destruction -----------------------------------------------------------------------------

void World::DetachFromParentOrScene(GameObject* go) {
  if (go->parent_) {
    go->parent_->children_.remove(go);
    go->parent_ = nullptr;
  } else if (go->scene_) {
    go->scene_->roots_.remove(go);
  }
}

void World::MarkDestroyed(GameObject* go) {
  go->MarkDead();
  if (go->pool_) go->pool_->Forget(go);
  go->destroyQueued_ = true;
  for (auto& c : go->components_) {
    if (c->Alive()) {
      c->MarkDead();
      Sequences::StopOwnedBy(c.get());
    }
  }
  for (GameObject* child : go->children_) MarkDestroyed(child);
}

void World::Destroy(GameObject* go) {
  if (!go || !go->Alive()) return;
  // Gone at once for handles, searches and hubs; hooks and memory at the end of the frame.
  DetachFromParentOrScene(go);
  go->scene_ = nullptr;
  MarkDestroyed(go);
  destroyQueue_.push_back(go);
}

void World::Destroy(Component* c) {
  if (!c || !c->Alive()) return;
  c->MarkDead();
  Sequences::StopOwnedBy(c);
  c->destroyQueued_ = true;
  componentDestroyQueue_.push_back(c);
}

void World::MoveToScene(GameObject* go, Scene* scene) {
  if (go->parent_) go->SetParent(nullptr, true);
  if (go->scene_ == scene) return;
  if (go->scene_) go->scene_->roots_.remove(go);
  go->scene_ = scene;
  scene->roots_.push_back(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go || !go->Alive()) return;
  while (go->parent_) go = go->parent_;  // the whole tree is kept
  Scene* kept = SceneManager::KeptScene();
  if (go->scene_ == kept) return;
  if (go->scene_) go->scene_->roots_.remove(go);
  go->scene_ = kept;
  kept->roots_.push_back(go);
}

void World::RunDestroyHooks(Component* c) {
  if (c->enableCalled_) CallDisable(c);
  if (c->awoken_) {
    c->awoken_ = false;
    Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
  }
}

void World::RunDestroyHooks(GameObject* go) {
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->enableCalled_) CallDisable(c);
  }
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->awoken_) {
      c->awoken_ = false;
      Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
    }
  }
  for (std::size_t i = 0; i < go->children_.size(); ++i) RunDestroyHooks(go->children_[i]);
}

void World::Free(GameObject* go) {
  for (GameObject* child : go->children_) Free(child);
  go->children_.clear();
  const std::size_t index = go->worldIndex_;
  std::swap(objects_[index], objects_.back());
  objects_[index]->worldIndex_ = index;
  objects_.pop_back();  // frees the object and its components
}

void World::Phases::RunDestruction() {
  // Hooks may destroy more, objects or components; those are handled in the same pass.
  std::size_t components = 0, objects = 0;
  while (components < componentDestroyQueue_.size() || objects < destroyQueue_.size()) {
    if (components < componentDestroyQueue_.size())
      RunDestroyHooks(componentDestroyQueue_[components++]);
    else
      RunDestroyHooks(destroyQueue_[objects++]);
  }
  if (componentDestroyQueue_.empty() && destroyQueue_.empty()) return;

  // Drop every dead component from the phase lists before the memory goes.
  auto dead = [](Component* c) { return !c->Alive(); };
  std::erase_if(all_, dead);
  for (auto& type : types_) std::erase_if(type->members, dead);
  std::erase_if(updaters_, dead);
  std::erase_if(lateUpdaters_, dead);
  std::erase_if(fixedUpdaters_, dead);
  std::erase_if(pendingStart_, dead);

  for (Component* c : componentDestroyQueue_) {
    GameObject* go = c->owner_;
    if (go->destroyQueued_) continue;  // freed with its object
    std::erase_if(go->components_, [&](const auto& p) { return p.get() == c; });
  }
  componentDestroyQueue_.clear();
  for (GameObject* go : destroyQueue_) Free(go);
  destroyQueue_.clear();
}

// ---- frame phases ----------------------------------------------------------------------------

void World::Phases::RunStarts() {
  // Only what was enabled before this phase starts now; the rest waits for the next frame.
  startBatch_.swap(pendingStart_);
  for (Component* c : startBatch_) {
    c->startQueued_ = false;
    if (c->Alive() && !c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) {
      c->started_ = true;
      Guarded("Start", c, [c] { c->Start(); });
    }
  }
  startBatch_.clear();
}

template <class F>
void World::RunPhase(const std::vector<Component*>& list, F call) {
  const std::size_t count = list.size();  // components added during the phase wait for Start
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabled_ && c->Alive() && c->owner_->activeInHierarchy_) call(c);
  }
}

void World::Phases::RunUpdates() {
  RunPhase(updaters_, [](Component* c) { Guarded("Update", c, [c] { c->Update(); }); });
}
void World::Phases::RunLateUpdates() {
  RunPhase(lateUpdaters_, [](Component* c) { Guarded("LateUpdate", c, [c] { c->LateUpdate(); }); });
}
void World::Phases::RunFixedUpdates() {
  RunPhase(fixedUpdaters_, [](Component* c) { Guarded("FixedUpdate", c, [c] { c->FixedUpdate(); }); });
}

void World::Phases::NotifyQuit() {
  const std::size_t count = all_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = all_[i]; c->Alive()) Guarded("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
}

void World::Phases::Reset() {
  Sequences::Phases::Clear();
  // Destroy every root, kept objects included, running their hooks, then free them.
  for (int pass = 0; pass < 4 && !objects_.empty(); ++pass) {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
      if (!o->parent_ && o->Alive()) roots.push_back(o.get());
    for (GameObject* r : roots) Destroy(r);
    RunDestruction();
  }
  if (!objects_.empty()) log::Error("World reset left objects behind; freeing them");
  Sequences::Phases::Clear();  // while every owner is still in memory
  objects_.clear();
  all_.clear();
  for (auto& type : types_) type->members.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  fixedUpdaters_.clear();
  pendingStart_.clear();
  pendingAwake_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  buildTargets_.clear();
  buildDepth_ = 0;
}

void Destroy(GameObject* object, float seconds) {
  if (!object) return;
  if (!(seconds > 0.0f)) {
    World::Destroy(object);
    return;
  }
  Sequences::StartFree([target = Handle<GameObject>(object), seconds]() -> Sequence {
    co_await WaitGameSeconds{seconds};
    if (GameObject* go = target.Get()) World::Destroy(go);
  });
}

}  // namespace eng

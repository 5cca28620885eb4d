/*
 * Implements activation, hierarchy changes and path lookup for scene objects. A child is linked
 * through parent_ and its parent's list, while a root keeps its scene and sits in that scene's
 * roots. SetActive and SetParent change this object's own state first, then call
 * World::PropagateActive.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace eng {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {}
GameObject::~GameObject() {
  if (pool_) pool_->Forget(this);
}

void GameObject::SetActive(bool active) {
  if (!Alive() || activeSelf_ == active) return;
  activeSelf_ = active;
  // Raised before the pool and the hooks hear of it, so a LifeHandle already reads as absent while
  // they run.
  if (!active) ++life_;
  if (pool_) pool_->Track(this);
  World::PropagateActive(this);
}

Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (!Alive() || newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  const glm::vec3 scale = transform_.lossyScale();
  // Read before detaching: a child finds its scene only by walking up to its root.
  Scene* scene = this->scene();
  World::DetachFromParentOrScene(this);
  if (newParent && newParent->Alive()) {
    parent_ = newParent;
    scene_ = nullptr;
    newParent->children_.push_back(this);
  } else {
    scene_ = scene;
    if (scene) scene->roots_.push_back(this);
  }
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    glm::vec3 local = scale;
    // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis cannot be divided
    // by, so the world value is kept.
    for (int i = 0; i < 3; ++i) local[i] = ps[i] != 0.0f ? scale[i] / ps[i] : scale[i];
    transform_.localScale = local;
  } else {
    transform_.NoteWritten();  // the world pose follows the new parent
  }
  World::PropagateActive(this);
}

GameObject* GameObject::GetChild(int index) const {
  // size() is one past the last child, so at() throws for a negative index too.
  if (index < 0) return children_.at(children_.size());  // out of range
  return children_.at(static_cast<std::size_t>(index));
}

int GameObject::GetSiblingIndex() const {
  if (!parent_ && !scene_) return 0;
  const int index = (parent_ ? parent_->children_ : scene_->roots_).IndexOf(this);
  return index < 0 ? 0 : index;
}

void GameObject::SetSiblingIndex(int index) {
  SiblingList* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  list->remove(this);
  list->insert(static_cast<std::size_t>(std::max(index, 0)), this);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    // "A/B" looks for A here, then B under it; only the first live child of a name is followed,
    // and an empty path returns this object.
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_)
      if (c->Alive() && c->name == part) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, bool updates, bool lateUpdates,
                                 bool fixedUpdates) {
  World::Attach(this, std::move(component), updates, lateUpdates, fixedUpdates);
}

}  // namespace eng

#pragma once
// A loaded scene: a name and its root objects in sibling order.
#include <string>
#include <vector>

#include "platform/scene/SiblingList.h"

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name, bool keptObjects = false)
      : name_(std::move(name)), loaded_(true), keep_(keptObjects) {}
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }             // false once unloaded; the object lives until a reset
  std::vector<GameObject*> GetRootGameObjects() const;  // the live ones, in sibling order
  int rootCount() const;                                // the live ones

 private:
  friend class World;
  friend class SceneManager;
  friend class GameObject;
  std::string name_;
  SiblingList roots_;
  bool loaded_ = false;
  bool keep_ = false;  // the scene of objects kept across loads
};

}  // namespace eng

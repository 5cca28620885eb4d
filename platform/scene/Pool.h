#pragma once
// A pool of clones of one template. A clone is free while it is inactive: returning one to the
// pool is deactivating it. Warm it ahead so the battle never instantiates in its steady state.
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace eng {

class Pool {
 public:
  explicit Pool(Template t, GameObject* parent = nullptr) : template_(std::move(t)), parent_(parent) {}

  void Prewarm(int count);
  GameObject* Get();  // a free clone, activated; a new one when none is free
  static void Release(GameObject* clone) {
    if (clone) clone->SetActive(false);
  }
  int Size() const;
  int FreeCount() const;

 private:
  Template template_;
  Handle<GameObject> parent_;
  std::vector<Handle<GameObject>> clones_;
};

}  // namespace eng

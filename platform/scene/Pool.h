#pragma once
// A pool of clones of one template (the object pool pattern). A clone is free while it is
// inactive: returning one to the pool is deactivating it, by Release or by SetActive(false).
// The pool hears of each clone's activation changes and destruction, so handing one out costs
// O(1) whatever the pool's size. Warm it ahead so the battle never instantiates in its steady
// state. A clone handed out again is in a new life (GameObject::life), so a LifeHandle kept from
// its last use reads as absent.
#include <cstddef>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace eng {

class Pool final : private detail::CloneTracker {
 public:
  explicit Pool(Template t, GameObject* parent = nullptr) : template_(std::move(t)), parent_(parent) {}
  ~Pool();  // its clones stay in the world, no longer pooled
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Instantiates inactive clones until the pool holds count of them.
  void Prewarm(int count);
  // A free clone, activated; a new one (a root, or a child of the parent given) when none is free.
  GameObject* Get();
  // Returns a clone to its pool by deactivating it; nothing for nullptr.
  static void Release(GameObject* clone) {
    if (clone) clone->SetActive(false);
  }
  int Size() const { return static_cast<int>(clones_.size()); }  // live clones
  int FreeCount() const { return static_cast<int>(free_.size()); }

 private:
  static constexpr std::size_t kNotFree = static_cast<std::size_t>(-1);

  GameObject* Make();
  void Track(GameObject* clone) override;
  void Forget(GameObject* clone) override;
  void Unlist(GameObject* clone);  // off the free list, O(1)

  Template template_;
  Handle<GameObject> parent_;
  std::vector<GameObject*> clones_;  // every live clone, in no set order
  std::vector<GameObject*> free_;    // the inactive ones; the last released is handed out first
};

}  // namespace eng

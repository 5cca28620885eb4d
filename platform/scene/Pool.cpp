/*
 * Hands out clones of a template and reuses inactive ones. Make links a clone to the pool, after
 * which GameObject reports activation changes to Track and destruction to Forget. Each clone
 * stores its index in both vectors, so removal needs no search.
 */
#include "platform/scene/Pool.h"

#include "platform/scene/World.h"

namespace eng {

Pool::~Pool() {
  for (GameObject* clone : clones_) clone->pool_ = nullptr;
}

GameObject* Pool::Make() {
  GameObject* clone = Instantiate(template_, parent_.Get());
  if (!clone->Alive()) return clone;  // destroyed by its own creation hooks
  clone->pool_ = this;
  clone->poolIndex_ = clones_.size();
  clone->freeIndex_ = kNotFree;
  clones_.push_back(clone);
  // Creation hooks may have deactivated the clone before pool_ was set, so its state is read now.
  Track(clone);
  return clone;
}

void Pool::Prewarm(int count) {
  while (Size() < count) {
    GameObject* clone = Make();
    if (!clone->Alive()) return;  // a template that destroys itself never fills the pool
    clone->SetActive(false);
  }
}

GameObject* Pool::Get() {
  if (free_.empty()) return Make();
  GameObject* clone = free_.back();
  clone->SetActive(true);  // leaves the free list through Track
  return clone;
}

void Pool::Track(GameObject* clone) {
  const bool free = !clone->activeSelf();
  const bool listed = clone->freeIndex_ != kNotFree;
  if (free && !listed) {
    clone->freeIndex_ = free_.size();
    free_.push_back(clone);
  } else if (!free && listed) {
    Unlist(clone);
  }
}

void Pool::Unlist(GameObject* clone) {
  GameObject* last = free_.back();
  // The last entry fills the gap: removing A from A, B, C leaves C, B.
  free_[clone->freeIndex_] = last;
  last->freeIndex_ = clone->freeIndex_;
  free_.pop_back();
  // Comes last because clone may itself be the last entry, whose index was just rewritten.
  clone->freeIndex_ = kNotFree;
}

void Pool::Forget(GameObject* clone) {
  if (clone->freeIndex_ != kNotFree) Unlist(clone);
  GameObject* last = clones_.back();
  clones_[clone->poolIndex_] = last;
  last->poolIndex_ = clone->poolIndex_;
  clones_.pop_back();
  clone->pool_ = nullptr;
}

}  // namespace eng

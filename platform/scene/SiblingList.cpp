/*
 * Each object carries its own slot number, so lookup and removal need no search, but a slot counts
 * only after the entry there is compared with the object, since the number may be stale. holes_
 * keeps the number of null entries, and positions are final only once Compact has run.
 */
#include "platform/scene/SiblingList.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace eng {

void SiblingList::push_back(GameObject* object) {
  object->siblingSlot_ = items_.size();
  items_.push_back(object);
}

void SiblingList::insert(std::size_t index, GameObject* object) {
  Compact();
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
  for (std::size_t i = index; i < items_.size(); ++i) items_[i]->siblingSlot_ = i;
}

void SiblingList::remove(GameObject* object) {
  const std::size_t slot = object->siblingSlot_;
  if (slot >= items_.size() || items_[slot] != object) return;
  if (slot + 1 == items_.size()) {
    items_.pop_back();  // the common case of the last sibling leaves no hole
  } else {
    items_[slot] = nullptr;
    ++holes_;
  }
}

int SiblingList::IndexOf(const GameObject* object) const {
  Compact();
  const std::size_t slot = object->siblingSlot_;
  return slot < items_.size() && items_[slot] == object ? static_cast<int>(slot) : -1;
}

void SiblingList::clear() {
  items_.clear();
  holes_ = 0;
}

void SiblingList::Compact() const {
  if (holes_ == 0) return;
  std::size_t out = 0;
  for (GameObject* g : items_) {
    if (!g) continue;
    // Packs in place, as out never passes the read position: [A, null, B] becomes [A, B], and B's
    // slot drops from 2 to 1.
    g->siblingSlot_ = out;
    items_[out++] = g;
  }
  items_.resize(out);
  holes_ = 0;
}

}  // namespace eng

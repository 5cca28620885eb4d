#pragma once
// The children of an object, or the roots of a scene, in sibling order. Removing one costs O(1):
// it leaves a hole that the next indexed read closes in one pass, so a wave of destroys costs the
// wave, not the wave times the siblings. Iteration skips holes, so a sibling removed while the
// list is walked is simply not visited.
#include <cstddef>
#include <iterator>
#include <vector>

namespace eng {

class GameObject;

class SiblingList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = GameObject*;
    using difference_type = std::ptrdiff_t;
    using pointer = GameObject* const*;
    using reference = GameObject* const&;

    iterator() = default;
    iterator(const std::vector<GameObject*>* items, std::size_t at) : items_(items), at_(at) { Skip(); }
    reference operator*() const { return (*items_)[at_]; }
    iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    // Compared by position against end(), which is re-read each time: the list may grow while
    // it is walked.
    bool operator==(const iterator& o) const { return Position() == o.Position(); }

   private:
    std::size_t Position() const { return at_ < items_->size() ? at_ : items_->size(); }
    void Skip() {
      while (at_ < items_->size() && (*items_)[at_] == nullptr) ++at_;
    }
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);
    friend class SiblingList;
    const std::vector<GameObject*>* items_ = nullptr;
    std::size_t at_ = 0;
  };

  // Walks the live entries; closes the holes first.
  iterator begin() const {
    Compact();
    return iterator(&items_, 0);
  }
  iterator end() const { return iterator(&items_, iterator::kEnd); }

  std::size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }
  // The sibling at index; throws std::out_of_range past the end.
  GameObject* at(std::size_t index) const {
    Compact();
    return items_.at(index);
  }
  GameObject* operator[](std::size_t index) const { return at(index); }

  void push_back(GameObject* object);
  // Inserts at index (clamped to the size); O(size).
  void insert(std::size_t index, GameObject* object);
  // O(1); nothing when object is not in this list.
  void remove(GameObject* object);
  // The index of object among its siblings, or -1 when it is not in this list.
  int IndexOf(const GameObject* object) const;
  void clear();

 private:
  void Compact() const;

  // Entries are nullptr where a sibling left; each object knows its entry (siblingSlot_).
  mutable std::vector<GameObject*> items_;
  mutable std::size_t holes_ = 0;
};

}  // namespace eng

#pragma once
// A widget's listener list (a click, a value change). A listener may name an owner: once the
// owner is destroyed the listener is dropped, so a screen's callbacks die with the screen.
// Invoking calls the listeners registered when the call began, in registration order; one added
// or removed by a listener takes effect from the next invocation. A listener that throws is
// logged ("A listener of Button on \"PlayButton\" failed: ...") and the others are still called.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Contain.h"
#include "platform/scene/Object.h"

namespace eng {
class Component;
}

namespace eng::ui {

namespace detail {
// "A listener of Button on \"PlayButton\"": the widget's type without its namespace, and its
// object's name.
std::string ListenerWhere(const Component& widget);
}  // namespace detail

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Keeps the listener (and, with an owner, drops it once the owner is destroyed); returns an id
  // for RemoveListener.
  int AddListener(Listener listener, const Object* owner = nullptr) {
    entries_.push_back(
        std::make_unique<Entry>(Entry{nextId_, std::move(listener), owner ? owner->Ref() : ObjectRef{}, 0}));
    return nextId_++;
  }
  // Removes the listener with that id (during an invocation: from the next one on); an unknown
  // or removed id is ignored.
  void RemoveListener(int id) {
    for (auto& e : entries_)
      if (e->id == id && e->removedAt == 0) e->removedAt = ++clock_;
    Prune();
  }
  // Removes every listener, those of a running invocation from the next one on.
  void RemoveAllListeners() {
    for (auto& e : entries_)
      if (e->removedAt == 0) e->removedAt = ++clock_;
    Prune();
  }
  // Listeners registered and with a living owner (or none).
  int listenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += Live(*e) && e->removedAt == 0 ? 1 : 0;
    return n;
  }

  // Calls the listeners of the widget in place (no copy: a listener's own state, a mutable
  // lambda's counter say, lives on, and each lives on its own, so one running survives the list
  // growing); entries are only erased once no invocation is running.
  void Invoke(const Component& widget, Args... args) {
    const std::uint64_t began = ++clock_;
    const std::size_t count = entries_.size();
    ++depth_;
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      Entry& e = *entries_[i];
      if ((e.removedAt == 0 || e.removedAt > began) && Live(e) && e.listener)
        Contain([&widget] { return detail::ListenerWhere(widget); }, [&e, &args...] { e.listener(args...); });
    }
    --depth_;
    Prune();
  }

 private:
  struct Entry {
    int id;
    Listener listener;
    ObjectRef owner;
    std::uint64_t removedAt;  // 0 while registered
  };
  static bool Live(const Entry& e) { return e.owner.slot == 0 || e.owner.Alive(); }
  void Prune() {
    if (depth_ == 0)
      std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removedAt != 0 || !Live(*e); });
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  int nextId_ = 1;
  int depth_ = 0;
  std::uint64_t clock_ = 0;
};

}  // namespace eng::ui

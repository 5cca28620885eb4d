#pragma once
// A multicast event: handlers run synchronously, in subscription order, each bound to an owner
// whose liveness is checked right before its call.
//
//   GameEvents::OnGameWin.Subscribe(this, &Banner::Show);      // a method of an engine object
//   GameEvents::OnGameWin.Subscribe(this, [this] { ... }, &kShowKey);  // a callable, removed by key
//   GameEvents::OnGameWin.Unsubscribe(this, &Banner::Show);
//
// A raise calls the handlers present when it began, in order, skipping those whose owner has
// been destroyed. A handler added during a raise first runs at the next raise; one removed during
// a raise still runs in it. A nested raise sees the list as it is when it begins. A handler
// subscribed twice runs twice, and removing takes out its last subscription. A handler that
// throws is logged as an error naming the hub, the event and the handler's owner, and the raise
// goes on with the next handler.
//
// A raise allocates nothing: entries stay in subscription order and one removed while a raise is
// in progress is only stamped; removed entries are erased once no raise of the event is running.
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Contain.h"
#include "platform/scene/Object.h"

namespace event_detail {
// `GameEvents.OnGameWin handler of Banner on "Banner"`: where a failed handler is logged.
std::string HandlerSite(const char* hub, const char* name, const eng::Object* owner);
}  // namespace event_detail

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  constexpr Event() = default;
  // A hub's event, named so in the log when one of its handlers fails; texts with static storage.
  constexpr Event(const char* hub, const char* name) : hub_(hub), name_(name) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // A method of the owner (or of one of its bases); identity is (owner, method).
  template <class C, class B>
  requires std::derived_from<C, B> && std::derived_from<C, eng::Object>
  void Subscribe(C* owner, void (B::*method)(Args...)) {
    assert(owner && method);
    B* target = owner;
    Add(owner, Key(method), [target, method](Args... args) { (target->*method)(args...); });
  }

  template <class C, class B>
  requires std::derived_from<C, B> && std::derived_from<C, eng::Object>
  void Unsubscribe(C* owner, void (B::*method)(Args...)) { Remove(owner, Key(method)); }

  // A callable, identified by (owner, key) for removal. A null owner never counts as destroyed.
  void Subscribe(const eng::Object* owner, Handler fn, const void* key) {
    assert(fn);
    Add(owner, Key(key), std::move(fn));
  }

  void Unsubscribe(const eng::Object* owner, const void* key) { Remove(owner, Key(key)); }

  // Calls the handlers as described above; one that throws is logged and the next one runs.
  void Raise(Args... args) {
    if (entries_.empty()) return;
    const std::uint64_t began = clock_;
    // Nothing is erased while a raise runs, so the first `count` entries are exactly those
    // present when this raise began; later ones were added during it.
    const std::size_t count = entries_.size();
    RaiseScope scope(*this);
    for (std::size_t i = 0; i < count; ++i) {
      Entry& e = *entries_[i];
      if (e.removedAt <= began) continue;
      if (e.hasOwner && !e.owner.Alive()) {
        pendingErase_ = true;
        continue;
      }
      eng::Contain(
          [this, &e] {
            return event_detail::HandlerSite(hub_, name_, e.owner.Alive() ? e.ownerObject : nullptr);
          },
          [&] { e.call(args...); });
    }
  }

  // Removes every subscription; a raise in progress still calls those it began with.
  void Clear() {
    if (raising_ == 0) {
      entries_.clear();
      return;
    }
    const std::uint64_t stamp = ++clock_;
    for (auto& e : entries_)
      if (e->removedAt == kNotRemoved) e->removedAt = stamp;
    pendingErase_ = true;
  }

  // Subscriptions a raise starting now would call.
  int Count() const {
    int n = 0;
    for (const auto& e : entries_) n += e->removedAt == kNotRemoved && !IsOrphan(*e) ? 1 : 0;
    return n;
  }

 private:
  static constexpr std::uint64_t kNotRemoved = std::numeric_limits<std::uint64_t>::max();

  // What a handler is, apart from its owner: a member-function pointer with its type erased, or
  // the key of a callable. Two member pointers are equal only when of the same type and ==.
  class Key {
   public:
    explicit Key(const void* key) : key_(key) {}
    template <class M>
    explicit Key(M method) : same_(&Same<M>) {
      static_assert(std::is_member_function_pointer_v<M> && sizeof(M) <= sizeof(bytes_));
      std::memcpy(bytes_, &method, sizeof(M));
    }
    bool operator==(const Key& o) const {
      if (same_ != o.same_) return false;
      return same_ ? same_(*this, o) : key_ == o.key_;
    }

   private:
    template <class M>
    static bool Same(const Key& a, const Key& b) {
      return a.As<M>() == b.As<M>();
    }
    template <class M>
    M As() const {
      M method{};
      std::memcpy(&method, bytes_, sizeof(M));
      return method;
    }

    bool (*same_)(const Key&, const Key&) = nullptr;
    const void* key_ = nullptr;
    unsigned char bytes_[2 * sizeof(void*)] = {};
  };

  struct Entry {
    eng::ObjectRef owner;
    const eng::Object* ownerObject;  // read only while owner is alive
    bool hasOwner;
    Key key;
    Handler call;
    std::uint64_t removedAt = kNotRemoved;
  };

  struct RaiseScope {
    explicit RaiseScope(Event& e) : event(e) { ++event.raising_; }
    ~RaiseScope() {
      if (--event.raising_ == 0 && event.pendingErase_) event.Compact();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
    Event& event;
  };

  static bool IsOrphan(const Entry& e) { return e.hasOwner && !e.owner.Alive(); }

  void Add(const eng::Object* owner, Key key, Handler call) {
    if (raising_ == 0) std::erase_if(entries_, [](const auto& e) { return IsOrphan(*e); });
    // Each entry lives on its own so a handler running from it survives the list growing.
    entries_.push_back(std::make_unique<Entry>(
        Entry{owner ? owner->Ref() : eng::ObjectRef{}, owner, owner != nullptr, key, std::move(call)}));
  }

  void Remove(const eng::Object* owner, const Key& key) {
    const eng::ObjectRef ref = owner ? owner->Ref() : eng::ObjectRef{};
    for (std::size_t i = entries_.size(); i-- > 0;) {
      Entry& e = *entries_[i];
      if (e.removedAt != kNotRemoved || e.hasOwner != (owner != nullptr) || !(e.owner == ref) ||
          !(e.key == key))
        continue;
      if (raising_ == 0) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        e.removedAt = ++clock_;
        pendingErase_ = true;
      }
      return;
    }
  }

  void Compact() {
    std::erase_if(entries_, [](const auto& e) { return e->removedAt != kNotRemoved || IsOrphan(*e); });
    pendingErase_ = false;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  const char* hub_ = nullptr;
  const char* name_ = nullptr;
  std::uint64_t clock_ = 0;  // stamps removals made during a raise; a raise reads it when it begins
  int raising_ = 0;          // raises of this event in progress (nested ones included)
  bool pendingErase_ = false;
};

#pragma once
// Liveness of engine objects. Every game object and component owns a slot in one table; a
// handle keeps (slot, generation) and reads as absent the moment its object is destroyed,
// long before the memory is freed at the end of the frame.
#include <cstdint>

namespace eng {

struct ObjectRef {
  std::uint32_t slot = 0;  // 0 is the null slot
  std::uint32_t gen = 0;
  bool Alive() const;
  bool operator==(const ObjectRef&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectRef Ref() const { return ref_; }
  bool Alive() const { return ref_.Alive(); }

 protected:
  // Marks this object destroyed for every handle; the memory stays valid until freed.
  void MarkDead();

 private:
  ObjectRef ref_;
};

// A weak reference: reads as nullptr once its object is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : ptr_(object), ref_(object ? object->Ref() : ObjectRef{}) {}  // NOLINT

  T* Get() const { return ref_.Alive() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return ref_.Alive(); }
  bool operator==(const Handle& o) const { return ref_ == o.ref_; }
  bool Is(const T* object) const { return object && Get() == object; }
  void Reset() { *this = Handle(); }

 private:
  T* ptr_ = nullptr;
  ObjectRef ref_;
};

// True when the pointer is null or its object has been destroyed (the game's "== null").
template <class T>
bool IsDestroyed(const T* object) {
  return object == nullptr || !object->Alive();
}

}  // namespace eng

#pragma once
// A manager component found by type: Instance() returns the one active in the world, cached
// until it is destroyed.
//
//   class LevelPatternGenerator : public SingletonMB<LevelPatternGenerator> { ... };
//   LevelPatternGenerator::Instance()->Generate();
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/base/Reset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace singleton_detail {
// The class name of a type, without namespaces: "LevelPatternGenerator".
std::string ClassName(const std::type_info& type);
// Logs that a lookup found more than one active manager of the type.
void WarnMoreThanOne(const std::type_info& type);
// Set once the application quits; cleared by eng::ResetStatics.
bool ApplicationIsQuitting();
}  // namespace singleton_detail

template <class T>
class SingletonMB : public eng::Component {
 public:
  // The cached instance while it lives; otherwise the first active T in creation order (cached),
  // or nullptr when there is none.
  static T* Instance() {
    static eng::ResetHook resetCache{[] { instance_.Reset(); }};
    if (T* cached = instance_.Get()) return cached;
    // The game runs on one thread; the lock keeps the lookup safe should that change.
    std::lock_guard<std::mutex> guard(lock_);
    const std::vector<T*> found = eng::FindObjectsOfType<T>();
    if (found.empty()) return nullptr;
    if (found.size() > 1) singleton_detail::WarnMoreThanOne(typeid(T));
    instance_ = found.front();
    return found.front();
  }

  // Activates or deactivates the object of Instance(); nothing when there is none.
  static void SetActive(bool active) {
    if (T* instance = Instance()) instance->gameObject()->SetActive(active);
  }

  static bool applicationIsQuitting() { return singleton_detail::ApplicationIsQuitting(); }

 protected:
  SingletonMB() = default;

  // Managers clean up in OnDestroySpecific; OnDestroy itself is this class's.
  void OnDestroy() final { OnDestroySpecific(); }
  virtual void OnDestroySpecific() {}

 private:
  static inline eng::Handle<T> instance_;
  static inline std::mutex lock_;
};

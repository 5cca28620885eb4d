#pragma once
// A manager component found by type: Instance() returns the one active in the world, cached
// until it is destroyed. A look-up that finds no T at all is remembered until a T is added, so
// asking for a manager that does not exist costs next to nothing.
//
//   class LevelPatternGenerator : public SingletonMB<LevelPatternGenerator> { ... };
//   LevelPatternGenerator::Instance()->Generate();
#include <cstdint>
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
    static eng::ResetHook resetCache{[] {
      instance_.Reset();
      missStamp_ = 0;
    }};
    if (T* cached = instance_.Get()) return cached;
    // The game runs on one thread; the lock keeps the lookup safe should that change.
    std::lock_guard<std::mutex> guard(lock_);
    const std::uint64_t stamp = eng::TypeAdditions<T>();
    if (stamp == missStamp_) return nullptr;
    const std::vector<T*> found = eng::FindObjectsOfType<T>();
    if (found.empty()) {
      // An inactive T may be activated later; with none at all, only an added one can answer.
      if (!eng::FindObjectOfType<T>(true)) missStamp_ = stamp;
      return nullptr;
    }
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
  static inline std::uint64_t missStamp_ = 0;  // TypeAdditions<T>() at the last miss; never 0
};

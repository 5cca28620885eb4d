/*
 * Helpers without shared state that switch lists of objects on or off, turn seconds into a
 * real-time wait and tag whole object trees, skipping null objects.
 */
#include "core/UsefulExtensions.h"

#include <cmath>
#include <cstdint>

void UsefulExtensions::SetActive(const std::vector<eng::GameObject*>& list, bool isActive) {
  for (eng::GameObject* object : list)
    if (!eng::IsDestroyed(object)) object->SetActive(isActive);
}

void UsefulExtensions::SetActive(const std::vector<eng::Handle<eng::GameObject>>& list, bool isActive) {
  for (const auto& handle : list)
    if (eng::GameObject* object = handle.Get()) object->SetActive(isActive);
}

eng::WaitRealMillis UsefulExtensions::WaitSeconds(float seconds) {
  // Far beyond any wait the game makes, and small enough that the scheduler's real-time units
  // (60 per millisecond) stay inside 64 bits.
  constexpr std::int64_t kMaxMillis = 100'000'000'000'000'000;
  constexpr float kMaxMillisF = 1e17f;
  const float millis = seconds * 1000.0f;
  // Tested first because NaN fails both comparisons below and would reach the cast.
  if (std::isnan(millis)) return eng::WaitRealMillis{0};
  // The limits come before the cast, since converting a float outside the 64-bit range is
  // undefined. 1.2345 s passes both and becomes 1234 ms.
  if (millis >= kMaxMillisF) return eng::WaitRealMillis{kMaxMillis};
  if (millis <= -kMaxMillisF) return eng::WaitRealMillis{-kMaxMillis};
  return eng::WaitRealMillis{static_cast<std::int64_t>(millis)};
}

void UsefulExtensions::SetTagsRecursive(eng::GameObject* parent, const std::string& tag) {
  if (!parent) return;
  for (eng::GameObject* child : parent->children()) SetTagsRecursive(child, tag);
  parent->tag = tag;
}

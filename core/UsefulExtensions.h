#pragma once
// Small helpers shared across the game: activating lists, real-time waits, tags, random picks.
#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

class UsefulExtensions {
 public:
  UsefulExtensions() = delete;

  // Activates or deactivates every entry that is set and not destroyed.
  static void SetActive(const std::vector<eng::GameObject*>& list, bool isActive);
  static void SetActive(const std::vector<eng::Handle<eng::GameObject>>& list, bool isActive);

  // A real-time wait, running on while the game is paused: seconds * 1000 in float arithmetic,
  // truncated to whole milliseconds. NaN waits nothing; waits beyond 10^17 ms are capped there.
  static eng::WaitRealMillis WaitSeconds(float seconds);

  // Sets the tag on every descendant of parent, depth first (each child's subtree before the
  // child's later siblings, a child after its own subtree), and on parent last.
  static void SetTagsRecursive(eng::GameObject* parent, const std::string& tag);

  // The entry at a shared-random index. The list must not be empty.
  template <class T>
  static T GetRandom(const std::vector<T>& list);

  // For each index i in turn, takes out the entry at i and puts it back at a random index below
  // the count left after taking it out. Its bias is part of the game's behaviour: keep it.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list);
};

template <class T>
T UsefulExtensions::GetRandom(const std::vector<T>& list) {
  assert(!list.empty() && "GetRandom of an empty list");
  if (list.empty()) return T{};
  const int index = eng::SharedRandom().Range(0, static_cast<int>(list.size()));
  return list[static_cast<std::size_t>(index)];
}

template <class T>
std::vector<T>& UsefulExtensions::Shuffle(std::vector<T>& list) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    T entry = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    const int at = eng::SharedRandom().Range(0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, std::move(entry));
  }
  return list;
}

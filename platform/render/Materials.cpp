/*
 * Keeps one colour per name in a process-wide list that Define writes, Find reads and a reset
 * empties.
 */
#include "platform/render/Materials.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Reset.h"

namespace eng {
namespace {
// Few materials: a list searched in order costs less than a map.
std::vector<std::pair<std::string, glm::vec4>>& Defined() {
  static std::vector<std::pair<std::string, glm::vec4>> defined;
  return defined;
}
ResetHook g_reset{[] { Defined().clear(); }};
}  // namespace

void Materials::Define(std::string_view name, const glm::vec4& colour) {
  for (auto& [known, value] : Defined()) {
    if (known == name) {
      value = colour;
      return;
    }
  }
  Defined().emplace_back(std::string(name), colour);
}

// The pointer aims into the list: redefining changes the colour behind it, while adding a name may
// move the storage and a reset ends it.
const glm::vec4* Materials::Find(std::string_view name) {
  for (const auto& [known, value] : Defined())
    if (known == name) return &value;
  return nullptr;
}

}  // namespace eng

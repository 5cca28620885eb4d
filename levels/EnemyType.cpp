/*
 * Converts enemy kinds to their text names and back through one table indexed by the enum's value.
 */
#include "levels/EnemyType.h"

#include <array>

namespace {
// The order must follow the enum values: Sword is 3, so it sits in the fourth slot.
constexpr std::array<std::string_view, kEnemyTypeCount> kNames = {
    "Base",   "Giant", "Thief",    "Sword", "Baloon", "Trebuchet", "Shield", "Cannon",
    "Archer", "Armor", "Cavalier", "Bheem", "Boss1",  "Boss2",     "Boss3",  "Boss4"};
}  // namespace

std::string_view EnemyTypeName(EnemyType type) {
  const auto index = static_cast<std::int32_t>(type);
  if (index < 0 || index >= kEnemyTypeCount) return {};
  return kNames[static_cast<std::size_t>(index)];
}

std::optional<EnemyType> ParseEnemyType(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<EnemyType>(i);
  return std::nullopt;
}

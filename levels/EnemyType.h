#pragma once
// The enemy kinds. Tables name them as text; the values are the ones saved content uses.
#include <cstdint>
#include <optional>
#include <string_view>

enum class EnemyType : std::int32_t {
  Base = 0,
  Giant = 1,
  Thief = 2,
  Sword = 3,
  Baloon = 4,
  Trebuchet = 5,
  Shield = 6,
  Cannon = 7,
  Archer = 8,
  Armor = 9,
  Cavalier = 10,
  Bheem = 11,
  Boss1 = 12,
  Boss2 = 13,
  Boss3 = 14,
  Boss4 = 15,
};

inline constexpr int kEnemyTypeCount = 16;

// "Base", "Giant" ...; "" for a value outside the list.
std::string_view EnemyTypeName(EnemyType type);
// The kind spelled exactly so (case-sensitive), or nullopt.
std::optional<EnemyType> ParseEnemyType(std::string_view name);

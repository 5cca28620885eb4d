/*
 * Converts between rarities and their names through one shared table.
 */
#include "chests/Rarity.h"

#include <array>

namespace {

// Ordered by enum value: "Epic" sits at index 2, so a reorder would change both directions without
// any error.
constexpr std::array<std::string_view, kRarityCount> kNames{"Common", "Rare", "Epic", "Legendary"};

}  // namespace

std::string_view RarityToText(Rarity rarity) {
  const int index = static_cast<int>(rarity);
  if (index < 0 || index >= kRarityCount) return "?";
  return kNames[static_cast<std::size_t>(index)];
}

std::optional<Rarity> RarityFromText(std::string_view text) {
  for (int i = 0; i < kRarityCount; ++i) {
    if (kNames[static_cast<std::size_t>(i)] == text) return static_cast<Rarity>(i);
  }
  return std::nullopt;
}

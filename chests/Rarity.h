#pragma once
// The rarity scale shared by chests and cards. The values index per-rarity tables (loot counts,
// card start levels), so they are fixed; a table's size is kRarityCount, never a literal.
#include <optional>
#include <string_view>

enum class Rarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

inline constexpr int kRarityCount = static_cast<int>(Rarity::Legendary) + 1;

// "Common", "Rare", "Epic", "Legendary"; "?" for a value outside the scale.
std::string_view RarityToText(Rarity rarity);
// The rarity of that name (exact case), nullopt for any other text.
std::optional<Rarity> RarityFromText(std::string_view text);

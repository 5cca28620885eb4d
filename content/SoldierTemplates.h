#pragma once
// The soldier templates: single soldiers, the archers' arrow, the soldier posts that defence cards
// place, and the soldier groups that the deck's melee and ranged cards name.
#include <array>
#include <string_view>

namespace content {

// Soldier posts (pieces placed by defence cards): a few soldiers of one kind on a base, each
// soldier with its upgrade steps under the post's key.
inline constexpr std::string_view kSwordPost = "SoldierPost_Sword";
inline constexpr std::string_view kSpearPost = "SoldierPost_Spear";
inline constexpr std::string_view kShieldPost = "SoldierPost_Shield";
inline constexpr std::string_view kArcherPost = "SoldierPost_Archers";
inline constexpr std::string_view kHeroPost = "SoldierPost_Hero";

// The saved upgrade-step keys (PrefsName) the posts carry, in the order of the posts above.
inline constexpr std::string_view kSwordKey = "SwordManUpgradeLevel";
inline constexpr std::string_view kSpearKey = "SpearmanUpgradeLevel";
inline constexpr std::string_view kShieldKey = "ShieldManUpgradeLevel";
inline constexpr std::string_view kArcherKey = "ArcherUpgradeLevel";
inline constexpr std::string_view kHeroKey = "HeroManUpgradeLevel";

struct SoldierPostInfo {
  std::string_view templateName;
  std::string_view prefsName;
};
inline constexpr std::array<SoldierPostInfo, 5> kSoldierPosts{{{kSwordPost, kSwordKey},
                                                               {kSpearPost, kSpearKey},
                                                               {kShieldPost, kShieldKey},
                                                               {kArcherPost, kArcherKey},
                                                               {kHeroPost, kHeroKey}}};

// Upgrade steps of every post (each of Levels, LocalScale and MaterialsLevelVise has this many),
// so a line takes at most kSoldierPostSteps - 1 upgrade cards.
inline constexpr int kSoldierPostSteps = 4;

// The deck cards' soldier group templates (the names assets/cards/cards.json gives), each with
// kGroupSoldiers soldiers, at least what any card's AmountCurve gives.
inline constexpr std::array<std::string_view, 4> kMeleeGroups{"Soldiers_Swordsmen", "Soldiers_Spearmen",
                                                              "Soldiers_Knights", "Soldiers_Champions"};
inline constexpr std::array<std::string_view, 4> kRangedGroups{"Soldiers_Slingers", "Soldiers_Archers",
                                                               "Soldiers_Crossbowmen", "Soldiers_Rangers"};
inline constexpr int kGroupSoldiers = 8;

// Single soldiers and the arrow.
inline constexpr std::string_view kSwordMan = "Soldier_SwordMan";
inline constexpr std::string_view kSpearMan = "Soldier_SpearMan";
inline constexpr std::string_view kShieldMan = "Soldier_ShieldMan";
inline constexpr std::string_view kArcher = "Soldier_Archer";
inline constexpr std::string_view kHero = "Soldier_Hero";
inline constexpr std::string_view kSoldierArrow = "SoldierArrow";

// Registers every template above; registering again replaces them.
void RegisterSoldierTemplates();

}  // namespace content

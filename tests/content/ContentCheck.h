#pragma once
// The content checker: loads every content file under an assets folder as the game reads it and
// lists every broken rule, one line each, naming the file and the entry, e.g.
//   levels/waves.json: Tables.Skarden12._waveDefinitions[4]: no boss on a "BOSS!" wave
// The game's templates must be registered before (content::RegisterAll); the check builds the
// battlefield into the current world to test cell positions on its navigation mesh.
#include <filesystem>
#include <string>
#include <vector>

class Gun;

namespace contentcheck {

std::vector<std::string> CheckContent(const std::filesystem::path& assets);

// The rules of the bow turret's content (CheckContent builds the game's turret and applies them):
// an arrow template for every arrow index, of that index's kind, the per-index lists as long, an
// area arrow's reach, the arrow pool, and an aim mask that reaches the enemies.
std::vector<std::string> CheckTurret(const Gun& gun);

// The rules of the card content (cards/cards.json under `assets`; CheckContent applies them when
// that folder has a cards folder): it reads without a fault, no two cards share an ID, each card
// type has cards of every rarity and exactly one starter card, the level lists are as long as each
// other, every rarity has a start level inside the level table, every stat has an icon, every
// stat curve has keys and a sound value at every level a card can reach, and every template is
// registered or one of the battle templates still to come.
std::vector<std::string> CheckCards(const std::filesystem::path& assets);
// The rules of the chest content (CheckContent applies them when the assets hold
// chests/chests.json): what its reader reports, every chest ID once, every cycle entry a chest
// kind, forced rarity shares that are fractions adding up to at most the whole, each pool item
// listed once and no card sharing the coin item's ID, and, once the card content is there, a
// Common pool item that drops at every level.
std::vector<std::string> CheckChests(const std::filesystem::path& assets);
// The rules of the progression content (CheckContent applies them when the assets hold
// progression/progression.json): what its reader reports, positive experience thresholds, and
// for each shop line positive prices that never get cheaper and a positive value for every price.
std::vector<std::string> CheckProgression(const std::filesystem::path& assets);

// The rules of the defence cards (CheckContent applies them when the assets hold
// defence/defence.json): what its reader reports; the revamp list's Ids exactly 0 to n - 1 and
// distinct Ids in every list; every template registered or on the file's list of templates still
// to come, each of which is a piece or card weapon a later issue builds; no baseCard chain that
// loops; every upgrade card's PrefsString carried by a soldier post whose three step lists are as
// long as each other and one longer than the upgrade cards of its line; boosters without a
// template and a BoostPower of at least 1; three normal and one best wave-level card that can be
// offered now, and an onboarding card; three revamp cards without a baseCard that can be offered
// now, the lowest Id among them a soldier post; and every deck soldier group holding as many
// soldiers as its card's AmountCurve gives at any level.
std::vector<std::string> CheckDefence(const std::filesystem::path& assets);

// The rules of the sound content (CheckContent applies them when the assets hold
// audio/sounds.json): what its reader reports, a recipe for every clip that the flow
// controller's sound players (as content builds them) can play, and no recipe that is silent.
std::vector<std::string> CheckSounds(const std::filesystem::path& assets);

}  // namespace contentcheck

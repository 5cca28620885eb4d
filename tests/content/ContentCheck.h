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

}  // namespace contentcheck

#pragma once
// The rules of the level map's content (content/LevelMap.cpp).
#include <string>
#include <vector>

class LevelMapVisualController;

namespace contentcheck {

// Ten slots, each with its shape, its label and three different looks whose materials are
// defined; the arrow, the camera and the area-completed effect set.
std::vector<std::string> CheckLevelMap(const LevelMapVisualController& map);
// Builds the game's map into the current world, applies CheckLevelMap and removes it again.
std::vector<std::string> CheckLevelMapContent();

}  // namespace contentcheck

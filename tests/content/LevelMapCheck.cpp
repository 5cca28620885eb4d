/*
 * Checks that the level map is complete and returns its faults as lines of text, with an empty
 * list meaning none. CheckLevelMap reads a map that already exists: first the slot count, then the
 * slots by index, then the map-wide objects, and the messages keep that order.
 * CheckLevelMapContent wraps it for the game's own map: it builds the map into the active scene,
 * checks it and destroys the roots that were added.
 */
#include "LevelMapCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/LevelMap.h"
#include "core/LevelMapController.h"
#include "platform/render/Materials.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "screens/LevelMapVisualController.h"
#include "screens/LevelSlot.h"

namespace contentcheck {
namespace {
constexpr const char* kFile = "content/LevelMap.cpp";
}

std::vector<std::string> CheckLevelMap(const LevelMapVisualController& map) {
  std::vector<std::string> problems;
  const int slots = static_cast<int>(map._allSlots.size());
  if (slots != LevelMapVisualController::kLevelsPerArea || map.NumberOfSlots != slots)
    problems.push_back(
        fmt::format("{}: the map has {} slots (NumberOfSlots {}), not one per level of an area ({})", kFile,
                    slots, map.NumberOfSlots, LevelMapVisualController::kLevelsPerArea));
  // Runs over the slots that exist, not over the expected number, so a short list is reported once
  // above and its remaining slots are still checked.
  for (int i = 0; i < slots; ++i) {
    const LevelSlot* slot = map._allSlots[static_cast<std::size_t>(i)].Get();
    // The checks below read through the pointer, so an empty entry is reported and skipped.
    if (!slot) {
      problems.push_back(fmt::format("{}: slot {} is missing", kFile, i));
      continue;
    }
    if (!slot->_visual) problems.push_back(fmt::format("{}: slot {} has no shape (_visual)", kFile, i));
    if (!slot->_levelText) problems.push_back(fmt::format("{}: slot {} has no label (_levelText)", kFile, i));
    // Pairs the field's name, for the message, with a pointer to its value, so one loop serves the
    // three looks without copying strings.
    const std::pair<const char*, const std::string*> looks[] = {{"_selectMat", &slot->_selectMat},
                                                                {"_unselectedMat", &slot->_unselectedMat},
                                                                {"_passedMat", &slot->_passedMat}};
    for (const auto& [field, material] : looks)
      if (!eng::Materials::Find(*material))
        problems.push_back(fmt::format("{}: slot {}: {} names the material \"{}\", which is not defined",
                                       kFile, i, field, *material));
    // Compares names, not materials. One shared pair is enough, and a slot gets a single message
    // even when all three names are equal.
    if (slot->_selectMat == slot->_unselectedMat || slot->_selectMat == slot->_passedMat ||
        slot->_unselectedMat == slot->_passedMat)
      problems.push_back(fmt::format("{}: slot {}: its three looks are not all different", kFile, i));
  }
  if (!map._arrowVisual) problems.push_back(fmt::format("{}: the map has no arrow (_arrowVisual)", kFile));
  if (!map._levelMapCamera)
    problems.push_back(fmt::format("{}: the map has no camera (_levelMapCamera)", kFile));
  if (!map._ChestEffects)
    problems.push_back(fmt::format("{}: the map has no area-completed effect (_ChestEffects)", kFile));
  return problems;
}

std::vector<std::string> CheckLevelMapContent() {
  std::vector<eng::GameObject*> before;
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  if (!scene) return {fmt::format("{}: no scene to build the map into", kFile)};
  // Has to be taken before the build: the clean-up below tells new roots from old ones by
  // comparing with this list.
  before = scene->GetRootGameObjects();
  content::BuildLevelMap(*scene);
  std::vector<std::string> problems;
  if (const auto* map = eng::FindObjectOfType<LevelMapVisualController>(true))
    problems = CheckLevelMap(*map);
  else
    problems.push_back(fmt::format("{}: builds no level map view", kFile));
  // Takes out what the build added, so the rest of the check sees the world as it was.
  for (eng::GameObject* root : scene->GetRootGameObjects())
    if (std::find(before.begin(), before.end(), root) == before.end()) eng::World::Destroy(root);
  return problems;
}

}  // namespace contentcheck

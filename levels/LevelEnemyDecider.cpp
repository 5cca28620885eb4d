/*
 * Picks a prepared enemy group from the saved level, creates it under this object, adds its units
 * to the game manager's ArmyGroup and gives the UI the matching progression percentage. All of
 * this happens in Awake, so the handles and both lists have to be filled in before it runs. A
 * missing handle or a list that is too short skips only the step that needs it.
 */
#include "levels/LevelEnemyDecider.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "levels/EnemyController.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace {
constexpr int kGroups = 10;
constexpr int kAdditionalEnemies = 60;
}  // namespace

void LevelEnemyDecider::Awake() {
  // The level number; before the first level is finished the saved level is -1, which would
  // pick group 0, so the first level is counted as level 1. 64 bits: the saved level may be at
  // the top of its range.
  const std::int64_t n = std::max<std::int64_t>(std::int64_t{DataManager::CurrentLevel()} + 1, 1);
  a = static_cast<int>((n - 1) % 50) + 1;
  // Tested before the number is folded to 1 to 10 below, after which 20 and 40 would look like 10.
  // Saved levels 19 and 69 both give 20 here.
  if (a == 20 || a == 40) {
    EnemyController* progress = gm ? gm->gameObject()->GetComponent<EnemyController>() : nullptr;
    if (progress) {
      progress->Additional = kAdditionalEnemies;
    } else {
      eng::log::Warning("LevelEnemyDecider: no EnemyController on the flow controller's object; level " +
                        std::to_string(n) + " counts no additional enemies");
    }
  }
  // Numbers 11 to 50 go round the ten groups again: 11 gives 1, 20 gives 10 and 37 gives 7.
  if (a > kGroups) a = ((a - 11) % kGroups) + 1;
  const auto index = static_cast<std::size_t>(a - 1);

  if (index >= LevelEnemies.size()) {
    eng::log::Warning(std::string("LevelEnemyDecider: no group template ")
                          .append(std::to_string(a))
                          .append(" in LevelEnemies; the level has no fixed army"));
  } else if (eng::GameObject* copy = eng::Instantiate(LevelEnemies[index], gameObject())) {
    copy->transform().localPosition = glm::vec3(0.0f);
    if (GameManager* manager = gm.Get()) {
      for (eng::GameObject* unit : copy->children()) manager->ArmyGroup.emplace_back(unit);
    } else {
      eng::log::Warning("LevelEnemyDecider: no GameManager; the group's units join no army");
    }
  }

  if (index >= ProgressionNumber.size()) {
    eng::log::Warning(std::string("LevelEnemyDecider: no progression number ")
                          .append(std::to_string(a))
                          .append("; the progression is left as it is"));
  } else if (UIManager* ui = uIManager.Get()) {
    ui->ProgressionPersantage = static_cast<float>(ProgressionNumber[index]);
  }
}

/*
 * Fills the area name and the counter from the stored level and the remote level-map settings, at
 * creation and on main-menu events. Outside its modes Awake switches the object off and returns
 * before subscribing, so no event reaches it.
 */
#include "screens/LevelMapHeader.h"

#include <cstdint>

#include "core/DataManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "platform/scene/GameObject.h"

void LevelMapHeader::Awake() {
  if (!RemoteConfigLoader::IsRevampMode() || RemoteConfigLoader::IsWaveLevelMode()) {
    gameObject()->SetActive(false);
    return;
  }
  UIEvents::OnMainMenuShow.Subscribe(this, &LevelMapHeader::Refresh);
  Refresh();
}

void LevelMapHeader::OnDestroy() { UIEvents::OnMainMenuShow.Unsubscribe(this, &LevelMapHeader::Refresh); }

void LevelMapHeader::Refresh() {
  const int level = DataManager::CurrentLevel();
  const LevelMapConfig& config = RemoteConfigLoader::LevelMapConfig;
  if (eng::ui::Text* name = _areaName.Get()) name->text = AreaName(level, config._areaNames);
  if (eng::ui::Text* counter = _areaCounter.Get()) counter->text = AreaCounter(level, config.LevelsPerZone);
}

std::string LevelMapHeader::AreaName(int level, const std::vector<std::string>& names) {
  if (names.empty()) return {};
  const auto count = static_cast<std::int64_t>(names.size());
  // With 3 names, level 47 is area 4 and takes name 1; level -10 is area -1 and takes name 2.
  const std::int64_t area = level / 10;
  // A negative stored level gives a negative area; its name still comes from the list.
  const std::int64_t index = ((area % count) + count) % count;
  return names[static_cast<std::size_t>(index)];
}

std::string LevelMapHeader::AreaCounter(int level, int levelsPerZone) {
  const std::int64_t area = level / 10;
  // Positions count from 1: level 23 is in area 2, so 23 - 20 + 1 = 4.
  const std::int64_t inArea = static_cast<std::int64_t>(level) - area * 10 + 1;
  return std::to_string(inArea).append("/").append(std::to_string(levelsPerZone));
}

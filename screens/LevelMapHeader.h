#pragma once
// The area header of the level map's menu: the area's name and the position in the area
// ("4/10"). Levels are grouped by ten: area z = level / 10 (truncated), and the names repeat when
// there are fewer names than areas. Shown only in the level-map modes (revamp on, wave-level
// off); it refreshes on every main menu.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

class LevelMapHeader : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> _areaName;
  eng::Handle<eng::ui::Text> _areaCounter;

  void Awake() override;
  void OnDestroy() override;

  void Refresh();

  // The texts for a level, with these area names and levels per zone: no names give an empty
  // name, and the arithmetic is 64-bit, so no stored level overflows it.
  static std::string AreaName(int level, const std::vector<std::string>& names);
  static std::string AreaCounter(int level, int levelsPerZone);
};

#pragma once
// The level map's content: the scene "LevelMap" (the path of ten level slots, the arrow, the
// camera, the area-completed effect, and the level map controller that enters battles from it),
// and the loading overlay's progress bar.
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"

namespace content {

// Material names of a slot's three looks, defined (with their colours) when the map is built.
inline constexpr const char* kSlotSelectedMaterial = "LevelSlotSelected";
inline constexpr const char* kSlotUnselectedMaterial = "LevelSlotUnselected";
inline constexpr const char* kSlotPassedMaterial = "LevelSlotPassed";

// The builder of the scene "LevelMap".
void BuildLevelMap(eng::Scene& scene);

// The bar `LoadingBar` on the loading overlay `overlay`: its fill, the text "加载中  " and the
// percent, and the FakeSliderProgress that reads the overlay's fade group.
void BuildLoadingBar(eng::GameObject& overlay, eng::ui::CanvasGroup* group);

}  // namespace content

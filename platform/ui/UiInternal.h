#pragma once
// The inside of the widget service, shared by its files (frames, hit test, look-ups). Not for the
// game: include Ui.h.
#include <vector>

#include "platform/ui/Ui.h"

namespace eng::ui::internal {

// The root objects of the loaded scenes, in load order, then the kept objects' scene.
std::vector<GameObject*> SceneRoots();

// The group state of an object given its parent's (see CanvasGroup).
GroupState Combine(const GroupState& parent, const GameObject* go);

}  // namespace eng::ui::internal

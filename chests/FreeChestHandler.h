#pragma once
// The free-chest button: shown while free chests are left, opens one at once when clicked and
// hands the loot to the opening view (ChestEvents::ShowOnChestOpening). It holds no chest state.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

class FreeChestHandler : public eng::Component {
 public:
  eng::Handle<eng::GameObject> FreeChestUI;  // content: the button's object

  void Awake() override;
  void OnDestroy() override;

  // true: shows the button while a free chest is left and hides it otherwise; false: nothing.
  void Refresh(bool enable);
  // Opens a free chest at the castle level; the button hides when none is left.
  void OnFreeChestClicked();
};

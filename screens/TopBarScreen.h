#pragma once
// The top bar of the menus: the player's coins and, by mode, the area header or the level
// indicator. It follows the menu events (shown by the main menu and the onboarding, hidden by the
// battle's interface) and shows itself when it starts; what it displays is content.
#include "core/BaseScreen.h"

class TopBarScreen : public BaseScreen {
 public:
  TopBarScreen() { ScreenType = ::ScreenType::TopBar; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

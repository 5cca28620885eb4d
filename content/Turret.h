#pragma once
// The bow turret: the player's weapon outside the card weapons, standing above the castle gate
// and looking down the field, with its battle camera, bow, arrows and trigger; its aim icon and
// charge gauge sit on the HUD.
#include "platform/scene/GameObject.h"

namespace content {

// Arrow template names by the turret's arrow index: the ordinary arrow (pooled), then the super
// arrows Firring, Multi, Infinite (pooled: the ordinary arrow at this template's scale) and TNT.
inline constexpr const char* kArrowTemplates[] = {"Arrow", "Arrow_Firring", "Arrow_Multi", "Arrow_Infinite",
                                                  "Arrow_TNT"};
inline constexpr int kArrowKinds = 5;

// Into "GamePlay", after the HUD: the turret (it finds the HUD's aim icon and gauge) and the
// shot's feedback on the flow controller's object.
void BuildTurret(eng::GameObject& flowController);
// Onto the HUD canvas: the aim icon "ShootArrowIcon", hidden until the battle starts, and the
// charge gauge "PowerRoundSlider", a radial fill.
void BuildTurretHud(eng::GameObject& hud);

}  // namespace content

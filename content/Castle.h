#pragma once
// The castle: its health pool and gate with the walls in front of it ("GamePlay"), its model per
// castle level ("GameVisuals"), and the HUD's castle health counter.
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace content {

// The widget path of the HUD's castle health counter.
inline constexpr const char* kCastleHealthPath = "HUD/CastleHealth/Value/Text";

// Into "GamePlay": the castle's controller at the castle's place with its body (tagged
// "Castle"), the gate (tagged "Door") and its trigger, the point inside, the door camera, and
// the row of breakable walls.
void BuildCastle();
// Into "GameVisuals", after the scenery: the castle model per castle level under the scenery's
// base castle, its level-up effect and bounce. Registers the model templates.
void BuildCastleVisuals();
// Into the HUD canvas: the castle health counter, top left.
void BuildCastleHealth(eng::GameObject& hud);

// The model templates by castle level, registered by BuildCastleVisuals.
const std::vector<std::string>& CastleModelTemplates();

}  // namespace content

#pragma once
// The battle's heads-up display and sound effects, built into "GamePlay".
#include "platform/scene/GameObject.h"

namespace content {

// The widget path of the HUD's play button, for taps by path.
inline constexpr const char* kPlayButtonPath = "HUD/PlayButton";

// Adds the sound effects to the flow controller's object and builds the HUD canvas with its
// templates (banner, alert, flying coin).
void BuildHud(eng::GameObject& flowController);

}  // namespace content

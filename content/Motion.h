#pragma once
// Motion for authored content: one call puts a motion behaviour on an object with the settings
// the game's screens and props use. The ones that play on activation also play at the call when
// the object is already shown, and again at each later activation. Interface motion runs on real
// time (it plays on the pause overlay); the spinners run on game time. Each returns the
// behaviour, for content that wants other values (set them before the object is next shown).
#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"

class ArrowPointerEntry;
class CloudMovingLoop;
class DoPunchRotation;
class DoShake;
class EntryScaleOutback;
class FadeIn;
class LookAtCamera;
class Rotate;
class UIScaleFeedback;
class UIScaleWave;
class lockRotation;  // NOLINT(readability-identifier-naming)

namespace content {

// Pops the widget in each time it is shown: scale 0, then to 1 over 0.4 s after `delay` seconds,
// overshooting a little. Stagger the delays of a row (0.1, 0.2, 0.3 s) so its items pop one
// after another. While it is small it is also small to touches. Screens, banners, cards, tiles.
EntryScaleOutback* AddEntryPop(eng::GameObject& widget, float delay = 0.1f);

// A press feedback on a button: each click makes it jump to 1.2 and settle back to 1 over 0.4 s.
// The object needs its ui::Button (added before this call); without one it logs a warning naming
// the object and only the behaviour is added (UIScaleFeedback::Scale() plays it by hand).
UIScaleFeedback* AddButtonFeedback(eng::GameObject& button);

// Fades the widget and its children in each time it is shown (alpha 0 to 1 over 0.4 s after
// `delay`), through a transparency group on it, added when it has none. Panels, overlays.
FadeIn* AddFadeIn(eng::GameObject& widget, float delay = 0.1f);

// A spinner: 100 degrees a second about the vertical axis, on game time. Coins, gems, pickups.
Rotate* AddSpin(eng::GameObject& prop);

// A breathing label: its scale swells between 0.7 and 1.3 once every 2 pi seconds (the speed and
// amount are fields of the behaviour). Hints, "tap to continue", a new-item badge.
UIScaleWave* AddBreathing(eng::GameObject& label);

// A billboard: after every frame it turns its front to the camera on screen. Labels and health
// bars in the world (the map's slot numbers).
LookAtCamera* AddBillboard(eng::GameObject& label);

// Keeps the chosen axes of the world rotation at their starting angles while the others follow
// the parent: a label on a swaying prop that must stay upright (lock x and z), a marker that keeps
// its heading (lock y).
lockRotation* AddAxisLock(eng::GameObject& object, bool lockX, bool lockY, bool lockZ);

// An endless drift from `from` to `to` (local positions) taking `seconds` a pass, starting after
// `delay` and jumping back to `from` for each pass: put both ends out of sight. The object's scale
// is set to (1, 1.5, 1) when it starts, so the cloud's shapes go on children of it.
CloudMovingLoop* AddCloudDrift(eng::GameObject& cloud, const glm::vec3& from, const glm::vec3& to,
                               float seconds, float delay = 0.0f);

// The pointer's bounce each time it is shown: it drops from `startOffset` (local, above its rest
// place) to the local origin over 0.5 s while it bounces from a tall squash back to scale 1
// over 0.4 s. Its rest place is its parent's origin, so put it on a parent at the place it points
// to (the map's arrow over the current slot).
ArrowPointerEntry* AddArrowBounce(eng::GameObject& arrow, const glm::vec3& startOffset = {0.0f, 1.5f, 0.0f});

// A wobble that repeats for as long as the object lives: a punch of `degrees` over 0.4 s, then
// `pause` seconds still, and again. A chest ready to open, a reward waiting.
DoPunchRotation* AddWobble(eng::GameObject& object, const glm::vec3& degrees = {0.0f, 0.0f, 12.0f},
                           float pause = 1.0f);

// A shake each time it is shown: the local position jumps within `strength` on each axis and
// settles back over 0.4 s. A warning, a locked button.
DoShake* AddShake(eng::GameObject& object, const glm::vec3& strength = {12.0f, 0.0f, 0.0f});

}  // namespace content

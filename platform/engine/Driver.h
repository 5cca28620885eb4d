#pragma once
// The front ends' hooks: what the headless driver (and the window, once it exists) feeds into
// the engine. They sit here, out of the headers the game includes, so game code cannot fake a
// touch or shorten an ad; tests use them as a front end would.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/device/Input.h"
#include "platform/services/Pallimor.h"

namespace eng::driver {

// ---- the one touch and the keyboard: any time, taken at the next input snapshot by the rules
// in platform/device/Input.h. Positions are viewport fractions (0..1 from the top-left, y down).

// The touch goes down at the point (or moves there when it is held already).
inline void FeedPress(float x, float y) { Input::FeedPress(x, y); }
inline void FeedPress(glm::vec2 viewport) { Input::FeedPress(viewport.x, viewport.y); }
// The pointer moves to the point, held or not.
inline void FeedMove(float x, float y) { Input::FeedMove(x, y); }
inline void FeedMove(glm::vec2 viewport) { Input::FeedMove(viewport.x, viewport.y); }
// The touch comes up where it is; ignored when it is not held.
inline void FeedRelease() { Input::FeedRelease(); }
// A key down for exactly the one frame that takes it; names compare in lower case.
inline void FeedKey(std::string_view name) { Input::FeedKey(name); }
// From the next snapshot on, this many fingers (0 or more) rest on the screen besides the touch:
// they count in touchCount and do nothing else.
inline void FeedOtherTouches(int count) { Input::FeedOtherTouches(count); }

// ---- interstitials

// Frames an interstitial lasts before its completion (headless: --interstitial-frames, default
// 0, that is inside the call); a negative count counts as 0. Engine::Reset sets it back to 0.
inline void SetInterstitialFrames(int frames) { Pallimor::SetInterstitialFrames(frames); }
inline int InterstitialFrames() { return Pallimor::InterstitialFrames(); }

}  // namespace eng::driver

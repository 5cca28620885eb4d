#pragma once
// The built-in player of the headless driver (--autoplay). It plays only as a person could:
// through the one touch and the hit test. It drags to aim the bow turret at the nearest walking
// enemy and holds to fire, taps the HUD's play button where the mode waits for a press, and,
// until the screens that a person would tap exist, calls what their buttons will call (traced
// as {"k":"autoplay","call":NAME}): the next level after a win, a retry (or the way back to the
// map) after a loss, and the map's launch of the next level.
//
// It looks at the game between frames: BeforeFrame feeds the touch that the next frame's input
// snapshot takes, AfterFrame acts on what the frame raised.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Object.h"

class Gun;

namespace app {

class Autoplay {
 public:
  Autoplay();
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  void BeforeFrame();
  void AfterFrame();

 private:
  enum class Pending { None, NextLevel, Retry, LaunchFromMap };

  void Aim(Gun& gun);
  // Taps the first card of a running offer once it can be reached; true while an offer is up.
  bool TakeOffer();
  void Release();
  void TapPlayButton();

  Pending pending_ = Pending::None;
  // The touch: down at pressAt_ while held_; a drag measures from there.
  bool held_ = false;
  glm::vec2 pressAt_{0.5f, 0.55f};
  int heldFrames_ = 0;
  // A drag that reached the edge of the stick: let go once the turret got there, so the next
  // press measures from the new heading.
  int settleFrames_ = 0;
  // The unit aimed at last frame and where it stood, for its pace.
  eng::ObjectRef aimedAt_;
  glm::vec3 lastAim_{0.0f};
  // The battle whose play button was tapped (a tap lasts two frames: down, then up).
  eng::ObjectRef tappedFor_;
  int tapPhase_ = 0;
  int offerFrames_ = 0;    // frames the offer's first card has been reachable
  int offerCooldown_ = 0;  // frames before another card may be tapped
};

}  // namespace app

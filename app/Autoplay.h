#pragma once
// The built-in player of the headless driver (--autoplay). It plays only as a person could:
// through the one touch and the hit test. It drags to aim the bow turret at the nearest walking
// enemy and holds to fire, taps the HUD's play button where the mode waits for a press, takes the
// first card of an offer, and leaves each level through its result screen: the win screen's
// continue, the lose screen's revive where it is offered, else its restart. Its taps are traced
// as a script's ({"k":"tap","path":P,"hit":H}). Until the home screen exists it calls what the
// map's way into the next battle will call (traced as {"k":"autoplay","call":"LoadLevel"}).
//
// It looks at the game between frames: BeforeFrame feeds the touch that the next frame's input
// snapshot takes, AfterFrame acts on what the frame raised.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Object.h"

class Gun;
namespace eng::ui {
class RectTransform;
}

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
  enum class Pending { None, LaunchFromMap };

  void Aim(Gun& gun);
  // Taps the first card of a running offer once it can be reached; true while an offer is up.
  bool TakeOffer();
  void Release();
  void TapPlayButton();
  // Taps the control of a shown result screen once it can be reached; true while one is shown.
  bool TapResultScreen();
  // Down this frame at the widget's centre, up the next; traced on the way up.
  void Tap(const char* path, eng::ui::RectTransform& widget);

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
  int offerCooldown_ = 0;  // frames before another card or control may be tapped
  int resultFrames_ = 0;   // frames a result screen's control has been reachable
  std::string tapPath_;    // the tap under way: the widget aimed at and what the hit test found
  std::string tapHit_;
};

}  // namespace app

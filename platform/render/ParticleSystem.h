#pragma once
// A particle effect. The game plays, stops and tunes it; the front end draws the particles.
// Headless there are no particles, only the state below, kept on game time: a system that
// does not loop stops playing `duration` seconds after it started, and the particles of a
// stopped system linger for `startLifetime` seconds unless they were cleared. Deactivating the
// object stops the system and clears it.
#include <cstdint>

#include "platform/scene/Component.h"

namespace eng {

class ParticleSystem : public Component {
 public:
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  float duration = 5.0f;       // seconds of one cycle
  bool loop = true;            // read when the system starts playing
  float startLifetime = 1.0f;  // seconds a particle lives
  float emissionRate = 10.0f;  // particles a second while emitting; settable while playing
  bool emissionEnabled = true;
  bool playOnEnable = false;  // plays whenever the object becomes active and enabled

  // Starts a cycle from 0; a system already playing goes on.
  void Play();
  // Ends the cycle; StopEmittingAndClear also removes the particles alive (even when stopped).
  void Stop(StopBehavior behavior = StopBehavior::StopEmittingAndClear);
  void Clear() { cleared_ = true; }  // removes the particles alive; playing goes on
  // Play came, and neither Stop nor the end of a cycle that does not loop since.
  bool isPlaying() const;
  bool isEmitting() const { return isPlaying() && emissionEnabled && emissionRate > 0.0f; }
  bool hasParticles() const;  // some particle would be on screen
  float time() const;         // seconds into the current cycle; 0 when not playing

  // Leaves the parent, keeping the world position, so the effect plays on where it is while
  // its former parent moves or goes away.
  void Detach();

  void OnEnable() override;   // plays with playOnEnable
  void OnDisable() override;  // stops and clears

 private:
  bool playing_ = false;  // Play was called and neither Stop nor the end of a cycle came since
  bool cleared_ = true;
  bool loops_ = true;             // `loop` as the cycle started
  std::int64_t startMicros_ = 0;  // game time of Play
  std::int64_t stopMicros_ = 0;   // game time of the last Stop
};

}  // namespace eng

#pragma once
// A sound player on an object: one clip, by name, with its volume, pitch and looping. Each Play,
// PlayOneShot and PlayClipAtPoint is traced as {"k":"sound","name":<clip>}; the front end makes
// the sound through the output hook (AudioOutput.h), to which every change is reported.
//
// Playback runs on real time, so sounds go on while the game is paused (time scale 0). A clip
// that does not loop stops playing once its length (AudioClips) has played at the pitch (a
// pitch of 2 plays it in half the time; 0 or below holds it). Pause keeps the place, UnPause
// goes on from it. A source whose object is inactive, or that is disabled, does not play (Play
// logs a warning) and stops when it becomes so.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; applies to the time played since the last call
  bool loop = false;

  void Play();             // from the start, a clip already playing too
  void Pause();            // keeps the place; nothing unless playing
  void UnPause();          // goes on from the place; nothing unless paused
  void Stop();             // back to the start
  bool isPlaying() const;  // playing and not paused
  float time() const;      // seconds into the clip

  // Plays a clip over whatever this source plays, without changing its state.
  void PlayOneShot(std::string_view oneShotClip, float volumeScale = 1.0f);
  // A clip that is not tied to any source; traced like Play, position and volume unused headless.
  static void PlayClipAtPoint(std::string_view clipName, const glm::vec3& position, float clipVolume = 1.0f);

  void OnDisable() override;  // stops

 private:
  enum class State { Stopped, Playing, Paused };
  void Catch() const;  // brings the play position up to the current real time
  bool CanPlay(std::string_view what) const;

  mutable State state_ = State::Stopped;
  mutable double position_ = 0;        // seconds into the clip
  mutable std::int64_t caughtAt_ = 0;  // real units of the last Catch
  float length_ = 0;                   // of the clip as it started
};

}  // namespace eng

#pragma once
// Where the sounds go. A front end that makes sound installs an output; audio sources report to
// it every change of what they play. Headless there is none and nothing is reported. The output
// keeps its sources by handle and reads their volume, pitch and loop while they play, since the
// game may change them at any time.
#include <string_view>

namespace eng {

class AudioSource;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The source started its clip from the start (Play; a clip already playing restarts).
  virtual void Started(AudioSource& source) = 0;
  virtual void Paused(AudioSource& source) = 0;   // it was playing
  virtual void Resumed(AudioSource& source) = 0;  // it was paused
  // Stop, a disable or a deactivation, for a source that was playing or paused. A clip that
  // does not loop is not reported at its end: the output ends it, having the same length.
  virtual void Stopped(AudioSource& source) = 0;
  // A clip over everything else, tied to no source: PlayOneShot (with the source's volume times
  // the scale and its pitch) and PlayClipAtPoint (pitch 1).
  virtual void OneShot(std::string_view clip, float volume, float pitch) = 0;
};

// Installs the output (nullptr for none); not owned, and kept across world resets, as the front
// end that installs it outlives them.
void SetAudioOutput(AudioOutput* output);
AudioOutput* CurrentAudioOutput();  // nullptr when none

// The master mute: while set, an output makes no sound, though sources play on (and are traced)
// as ever. The engine cannot know the player's sound switch; the game sets this from it. False
// after every reset.
void SetAudioMuted(bool muted);
bool AudioMuted();

}  // namespace eng

#pragma once
// Plays clips into a buffer: a fixed set of voices over a bank of clips made at the mixer's rate.
// A voice has a volume, a pitch (played by resampling: 2 is an octave up and half as long), a
// loop, a pause and a stop. The sum is held within -1..1 by a limiter that turns the level down
// at once when the sum would clip and lets it back up over a twentieth of a second, so loud
// moments stay clean. Nothing allocates once the clips are in; not thread-safe (the sound device
// locks around it).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/ClipRecipe.h"

namespace eng {

class Mixer {
 public:
  static constexpr int kVoices = 32;
  static constexpr float kMaxPitch = 8.0f;

  // Names a voice as started; stale once the voice ends or is taken by another start.
  struct VoiceId {
    int index = -1;
    std::uint32_t serial = 0;
  };

  explicit Mixer(int sampleRate) : rate_(sampleRate) {}
  int sampleRate() const { return rate_; }

  // Adds or replaces one clip's samples (mono, at the mixer's rate); voices playing it stop.
  void AddClip(std::string name, std::vector<float> samples);
  // Synthesises each recipe at the mixer's rate and adds it.
  void AddClips(const std::vector<ClipRecipe>& recipes);
  bool HasClip(std::string_view name) const;

  // Starts the clip from its start on a free voice, or on the one that started longest ago when
  // all are busy. An unknown clip starts nothing and gives an id that names no voice.
  VoiceId Start(std::string_view clip, float volume, float pitch, bool loop);
  // These do nothing for an id that is stale or names no voice.
  void Set(VoiceId voice, float volume, float pitch, bool loop);  // while it plays
  void SetPaused(VoiceId voice, bool paused);                     // keeps the place
  void Stop(VoiceId voice);
  bool Playing(VoiceId voice) const;  // started and not yet ended or stopped (paused counts)
  int ActiveVoices() const;

  // While muted the voices play on in silence, so each ends when it would have.
  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

  // Writes `frames` frames of `channels` interleaved samples (each channel the same) and moves
  // every voice on by as much.
  void Mix(float* out, int frames, int channels);

 private:
  struct Clip {
    std::string name;
    std::vector<float> samples;
  };
  struct Voice {
    bool active = false;
    bool paused = false;
    bool loop = false;
    int clip = -1;
    double position = 0.0;  // in samples of the clip
    float volume = 1.0f;
    float pitch = 1.0f;
    std::uint32_t serial = 0;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  static float SafePitch(float pitch);
  static float SafeVolume(float volume);

  int rate_;
  bool muted_ = false;
  float limiter_ = 1.0f;  // gain now applied to the sum
  std::uint32_t serial_ = 0;
  std::vector<Clip> clips_;
  std::array<Voice, kVoices> voices_{};
};

}  // namespace eng

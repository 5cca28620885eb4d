#pragma once
// The desktop's sound: an SDL2 audio device (float samples, 48 kHz asked, stereo) fed by a mixer
// (platform/audio/Mixer.h) from SDL's audio thread. Opening it makes every clip of the recipe file
// (AudioClips::kFile) once, at the device's rate, and installs it as the engine's audio output,
// so every audio source plays through it with its volume, pitch and loop; the master mute
// (AudioMuted, which the game sets from the player's sound switch) silences it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/scene/Object.h"

namespace eng::window {

class SoundDevice : public AudioOutput {
 public:
  static constexpr int kRate = 48000;  // asked for; the device may give another, which is used

  // Opens the default device and makes the clips. Null with `error` set (one sentence, ending in
  // what happens next: the game plays silent) when SDL has no audio or no device opens; the game
  // goes on without sound, so callers print it and carry on.
  static std::unique_ptr<SoundDevice> Open(std::string& error);
  ~SoundDevice() override;  // stops the sound and uninstalls the output
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Once a frame, after the engine's frame: takes every playing source's volume, pitch and loop,
  // ends the voices of sources that are gone, and applies the master mute.
  void Update();

  int sampleRate() const { return mixer_.sampleRate(); }
  int clipCount() const { return clipCount_; }
  int ActiveVoices() const;  // voices started and not yet ended
  bool muted() const;        // as the last Update left it

  void Started(AudioSource& source) override;
  void Paused(AudioSource& source) override;
  void Resumed(AudioSource& source) override;
  void Stopped(AudioSource& source) override;
  void OneShot(std::string_view clip, float volume, float pitch) override;

 private:
  // A source's voice. One per voice at most, so the table never grows.
  struct Owned {
    Handle<AudioSource> source;
    Mixer::VoiceId voice;
  };
  // Holds SDL's audio lock for its life, so the mixer is never changed mid-callback.
  class Lock {
   public:
    explicit Lock(std::uint32_t device);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    std::uint32_t device_;
  };

  SoundDevice(std::uint32_t device, int rate);
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  Owned* Find(const AudioSource& source);

  std::uint32_t device_;
  int channels_ = 2;
  int clipCount_ = 0;
  Mixer mixer_;
  std::array<Owned, Mixer::kVoices> owned_{};
};

}  // namespace eng::window

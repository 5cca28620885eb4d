/*
 * Opens an SDL audio device, lets its callback pull samples from a mixer, and turns the engine's
 * audio source events into mixer voices. The game thread and SDL's audio thread share the mixer,
 * so the event methods, Update and the voice and mute queries hold the device lock while they
 * touch it. A table ties each source to its voice; Update refreshes those voices and frees the
 * slots of ended ones.
 */
#include "platform/window/SoundDevice.h"

#include <SDL.h>

#include <fmt/format.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipRecipe.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"

namespace eng::window {

SoundDevice::Lock::Lock(std::uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
SoundDevice::Lock::~Lock() { SDL_UnlockAudioDevice(device_); }

SoundDevice::SoundDevice(std::uint32_t device, int rate) : device_(device), mixer_(rate) {}

std::unique_ptr<SoundDevice> SoundDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = fmt::format("no sound: SDL has no audio ({}); the game plays silent", SDL_GetError());
    return nullptr;
  }
  // Made before the device opens because the callback's userdata needs its address. Its device id
  // stays 0 until then, so a failed open leaves the destructor nothing to close.
  std::unique_ptr<SoundDevice> sound(new SoundDevice(0, kRate));
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms a callback at 48 kHz
  want.callback = &SoundDevice::Callback;
  want.userdata = sound.get();
  SDL_AudioSpec have{};
  // The format stays float (SDL converts if the hardware wants another); rate and channels may
  // be the device's own.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    error = fmt::format("no sound: no audio device opens ({}); the game plays silent", SDL_GetError());
    // Balances the init above; the destructor skips this while the id is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The device starts paused: no callback runs until the clips are made.
  sound->device_ = device;
  sound->channels_ = have.channels > 0 ? have.channels : 2;
  // Must come before AddClips, since replacing the mixer afterwards would discard the clips.
  if (have.freq != kRate && have.freq > 0) sound->mixer_ = Mixer(have.freq);
  if (const auto json = content::LoadJson(AudioClips::kFile)) {
    const std::vector<ClipRecipe> recipes = ReadClipRecipes(*json, AudioClips::kFile);
    sound->mixer_.AddClips(recipes);
    sound->clipCount_ = static_cast<int>(recipes.size());
  }
  if (sound->clipCount_ == 0)
    log::Warning(fmt::format("Sound: no clips in {}; nothing is heard", AudioClips::kFile));
  log::Info(fmt::format("Sound: {} clips at {} Hz on \"{}\"", sound->clipCount_, sound->sampleRate(),
                        SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
  SetAudioOutput(sound.get());
  SDL_PauseAudioDevice(device, 0);
  return sound;
}

SoundDevice::~SoundDevice() {
  // Leaves the output alone if another one has been installed since.
  if (CurrentAudioOutput() == this) SetAudioOutput(nullptr);
  if (device_ != 0) {
    // Must finish before the mixer member is destroyed, as the callback reads it.
    SDL_CloseAudioDevice(device_);  // waits for a callback under way
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// Takes no Lock, because SDL already holds the device lock around the callback. A frame is one
// float per channel: 8192 bytes in stereo are 2048 floats, so 1024 frames.
void SoundDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* sound = static_cast<SoundDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float)) / sound->channels_;
  sound->mixer_.Mix(reinterpret_cast<float*>(stream), frames, sound->channels_);
}

// Callers hold the Lock, and the pointer is good only while they do.
SoundDevice::Owned* SoundDevice::Find(const AudioSource& source) {
  for (Owned& o : owned_)
    if (o.source.Is(&source)) return &o;
  return nullptr;
}

void SoundDevice::Update() {
  const Lock lock(device_);
  mixer_.SetMuted(AudioMuted());
  for (Owned& o : owned_) {
    if (!mixer_.Playing(o.voice)) {  // ended, or never started
      o = Owned{};
      continue;
    }
    const AudioSource* s = o.source.Get();
    if (s == nullptr) {  // destroyed while it played
      mixer_.Stop(o.voice);
      o = Owned{};
      continue;
    }
    mixer_.Set(o.voice, s->volume, s->pitch, s->loop);
  }
}

int SoundDevice::ActiveVoices() const {
  const Lock lock(device_);
  return mixer_.ActiveVoices();
}

bool SoundDevice::muted() const {
  const Lock lock(device_);
  return mixer_.muted();
}

void SoundDevice::Started(AudioSource& source) {
  const Lock lock(device_);
  Owned* slot = Find(source);
  // Without this the old voice would play on with no slot pointing to it.
  if (slot) mixer_.Stop(slot->voice);  // a restart
  const Mixer::VoiceId voice = mixer_.Start(source.clip, source.volume, source.pitch, source.loop);
  if (!slot)
    for (Owned& o : owned_)
      if (!mixer_.Playing(o.voice)) {
        // A slot counts as free once its voice has ended, even if Update has not cleared it yet.
        slot = &o;
        break;
      }
  if (!slot) {  // cannot happen with a slot per voice; kept from leaking a voice regardless
    mixer_.Stop(voice);
    return;
  }
  *slot = Owned{&source, voice};
}

void SoundDevice::Paused(AudioSource& source) {
  const Lock lock(device_);
  if (Owned* o = Find(source)) mixer_.SetPaused(o->voice, true);
}

void SoundDevice::Resumed(AudioSource& source) {
  const Lock lock(device_);
  if (Owned* o = Find(source)) mixer_.SetPaused(o->voice, false);
}

void SoundDevice::Stopped(AudioSource& source) {
  const Lock lock(device_);
  if (Owned* o = Find(source)) {
    mixer_.Stop(o->voice);
    *o = Owned{};
  }
}

// The voice id is dropped, so volume and pitch stay as given here, and no later source event
// reaches the voice.
void SoundDevice::OneShot(std::string_view clip, float volume, float pitch) {
  const Lock lock(device_);
  mixer_.Start(clip, volume, pitch, false);
}

}  // namespace eng::window

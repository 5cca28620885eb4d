/*
 * Plays named sound effects through audio sources that Awake creates, one per entry, on the
 * manager's own object. The play and pause calls look an entry up by name and act on its source.
 */
#include "core/AudioManager.h"

#include <algorithm>

#include "core/DataManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"

void AudioManager::Awake() {
  eng::SetAudioMuted(!DataManager::Sounds());  // the switch as saved; SetSounds keeps it after
  for (Sounds& s : sounds) {
    // Settings are copied here once, so later edits to an entry don't reach its source.
    auto* source = gameObject()->AddComponent<eng::AudioSource>();
    source->clip = s.clip;
    source->volume = s.Volume;
    source->pitch = s.Pintch;
    source->loop = s.Loop;
    s.Source = source;
  }
}

Sounds* AudioManager::Find(std::string_view name) {
  for (Sounds& s : sounds)
    if (s.Name == name) return &s;
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    eng::log::Warning("AudioManager has no sound named \"" + std::string(name) + "\"; nothing is played");
  }
  return nullptr;
}

void AudioManager::Play(std::string_view Name) {
  // Checked before the lookup, so an unknown name logs no warning while sounds are off.
  if (!DataManager::Sounds()) return;
  if (Sounds* s = Find(Name); s && s->Source) s->Source->Play();
}

void AudioManager::Play(std::string_view Name, bool /*IsPlaying*/) {
  if (!DataManager::Sounds()) return;
  if (Sounds* s = Find(Name); s && s->Source && !s->Source->isPlaying()) s->Source->Play();
}

void AudioManager::Pause(std::string_view Name) {
  if (Sounds* s = Find(Name); s && s->Source) s->Source->Pause();
}

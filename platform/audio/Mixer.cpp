/*
 * Mixes a bank of mono clips through a fixed pool of voices into one interleaved buffer. Start
 * claims a voice and returns its slot with a fresh serial; later calls go through Find, which
 * matches both, so an old id cannot touch a voice that was reused. Mix advances the voices, sums
 * them, and passes the sum through a limiter whose gain carries over from one call to the next.
 * Voices refer to clips by index, which stays valid because clips are only appended or replaced in
 * place.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Synthesizer.h"

namespace eng {

void Mixer::AddClip(std::string name, std::vector<float> samples) {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    // A voice's position may lie past the end of the new samples, so voices on this clip stop
    // before the swap.
    for (Voice& v : voices_)
      if (v.clip == static_cast<int>(i)) v.active = false;
    clips_[i].samples = std::move(samples);
    return;
  }
  clips_.push_back({std::move(name), std::move(samples)});
}

void Mixer::AddClips(const std::vector<ClipRecipe>& recipes) {
  for (const ClipRecipe& recipe : recipes) AddClip(recipe.name, Synthesize(recipe, rate_));
}

bool Mixer::HasClip(std::string_view name) const {
  return std::any_of(clips_.begin(), clips_.end(), [name](const Clip& c) { return c.name == name; });
}

// NaN and infinity also become 0, so a bad pitch cannot spoil a voice's position.
float Mixer::SafePitch(float pitch) {
  // 0 or below holds the place, as an audio source does.
  return std::isfinite(pitch) && pitch > 0.0f ? std::min(pitch, kMaxPitch) : 0.0f;
}

float Mixer::SafeVolume(float volume) {
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

Mixer::VoiceId Mixer::Start(std::string_view clip, float volume, float pitch, bool loop) {
  int index = -1;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == clip) index = static_cast<int>(i);
  // Mix reads a sample before it checks the position against the size, so an empty clip must not
  // get a voice.
  if (index < 0 || clips_[static_cast<std::size_t>(index)].samples.empty()) return {};
  // A free voice, else the oldest start (the smallest serial).
  Voice* chosen = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.active) {
      chosen = &v;
      break;
    }
    if (v.serial < chosen->serial) chosen = &v;
  }
  *chosen = Voice{true, false, loop, index, 0.0, SafeVolume(volume), SafePitch(pitch), ++serial_};
  return {static_cast<int>(chosen - voices_.data()), chosen->serial};
}

Mixer::Voice* Mixer::Find(VoiceId id) {
  if (id.index < 0 || id.index >= kVoices) return nullptr;
  Voice& v = voices_[static_cast<std::size_t>(id.index)];
  return v.active && v.serial == id.serial ? &v : nullptr;
}

// The cast is sound because the other overload changes nothing itself.
const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::Set(VoiceId voice, float volume, float pitch, bool loop) {
  if (Voice* v = Find(voice)) {
    v->volume = SafeVolume(volume);
    v->pitch = SafePitch(pitch);
    v->loop = loop;
  }
}

void Mixer::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = Find(voice)) v->paused = paused;
}

void Mixer::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->active = false;
}

bool Mixer::Playing(VoiceId voice) const { return Find(voice) != nullptr; }

int Mixer::ActiveVoices() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::Mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
  // The sum goes into the first channel's slots, then through the limiter into every channel.
  for (Voice& v : voices_) {
    if (!v.active || v.paused) continue;
    const std::vector<float>& s = clips_[static_cast<std::size_t>(v.clip)].samples;
    const auto size = static_cast<double>(s.size());
    for (int f = 0; f < frames && v.active; ++f) {
      if (v.pitch <= 0.0f) break;  // held: silent, and its place kept
      const auto i = static_cast<std::size_t>(v.position);
      const auto frac = static_cast<float>(v.position - static_cast<double>(i));
      // Past the last sample a loop blends towards its first and a one-shot towards silence. With
      // samples {0, 1} at pitch 0.5 and full volume, a one-shot gives 0, 0.5, 1, 0.5 and then
      // ends.
      const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      out[static_cast<std::ptrdiff_t>(f) * channels] += (s[i] + (next - s[i]) * frac) * v.volume;
      v.position += v.pitch;
      if (v.position >= size) {
        if (v.loop) {
          // The overshoot is kept so the loop stays in time, and fmod copes with steps longer than
          // the clip: 3 samples at pitch 8 go from 0 to 8, which wraps to 2.
          v.position = std::fmod(v.position, size);
        } else {
          v.active = false;
        }
      }
    }
  }
  // The share of the missing gain regained per frame, about 0.0004 at 48000 Hz.
  const float recovery = 1.0f - std::exp(-1.0f / (0.05f * static_cast<float>(rate_)));
  for (int f = 0; f < frames; ++f) {
    float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
    // Read before the channel loop overwrites this slot.
    const float sum = frame[0];
    if (std::abs(sum) * limiter_ > 1.0f) {
      limiter_ = 1.0f / std::abs(sum);
    } else {
      limiter_ += (1.0f - limiter_) * recovery;
    }
    // The clamp is still needed: a steady sum of 2 sets the gain to 0.5, the next frame's product
    // is exactly 1, so the gain recovers a little and the product passes 1.
    const float value = muted_ ? 0.0f : std::clamp(sum * limiter_, -1.0f, 1.0f);
    for (int c = 0; c < channels; ++c) frame[c] = value;
  }
}

}  // namespace eng

/*
 * Tracks playback without a per-frame update: the position is brought up to date by Catch whenever
 * a source is queried, paused, resumed or stopped. State changes go to the installed output if
 * there is one, while sounds are traced with or without it. One-shots bypass the state and
 * position altogether.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioOutput.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/base/Trace.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {

void TraceSound(std::string_view clip) {
  if (!trace::Enabled()) return;
  auto record = trace::Begin("sound");
  record["name"] = clip;
  trace::Write(record);
}

}  // namespace

// Adds the real time since the last call, scaled by the pitch: 0.5 s at pitch 2 moves the place by
// 1 s. Being const, it changes mutable fields, so even a query can turn Playing into Stopped.
void AudioSource::Catch() const {
  const std::int64_t now = Time::realUnits();
  if (state_ == State::Playing) {
    const double rate = pitch > 0.0f && std::isfinite(pitch) ? pitch : 0.0;
    position_ += static_cast<double>(now - caughtAt_) / static_cast<double>(Time::kRealUnitsPerSecond) * rate;
    if (position_ >= length_) {
      // A loop keeps the remainder: 2.5 s into a 1.2 s clip becomes 0.1 s. The length test keeps
      // fmod from dividing by 0.
      if (loop && length_ > 0.0f) {
        position_ = std::fmod(position_, static_cast<double>(length_));
      } else {
        state_ = State::Stopped;
        position_ = 0.0;
      }
    }
  }
  // Moved on in every state, so that time spent paused is not added once the source plays again.
  caughtAt_ = now;
}

bool AudioSource::CanPlay(std::string_view what) const {
  const char* problem = nullptr;
  if (!isActiveAndEnabled()) {
    problem = "is disabled or on an inactive object";
  } else if (what.empty()) {
    problem = "has no clip";
  }
  if (!problem) return true;
  log::Warning(fmt::format("AudioSource on '{}' {}; '{}' not played", gameObject() ? gameObject()->name : "",
                           problem, what));
  return false;
}

void AudioSource::Play() {
  if (!CanPlay(clip)) return;
  // Fixed for this run; later changes to `clip` or the length table take effect at the next Play.
  length_ = AudioClips::Length(clip);
  state_ = State::Playing;
  position_ = 0.0;
  caughtAt_ = Time::realUnits();
  TraceSound(clip);
  if (AudioOutput* out = CurrentAudioOutput()) out->Started(*this);
}

void AudioSource::Pause() {
  Catch();
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (AudioOutput* out = CurrentAudioOutput()) out->Paused(*this);
}

void AudioSource::UnPause() {
  Catch();
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (AudioOutput* out = CurrentAudioOutput()) out->Resumed(*this);
}

void AudioSource::Stop() {
  Catch();
  // Taken after Catch, so a clip that has already run out is not reported as stopped.
  const bool wasOn = state_ != State::Stopped;
  state_ = State::Stopped;
  position_ = 0.0;
  if (AudioOutput* out = CurrentAudioOutput(); out && wasOn) out->Stopped(*this);
}

bool AudioSource::isPlaying() const {
  Catch();
  return state_ == State::Playing;
}

float AudioSource::time() const {
  Catch();
  return static_cast<float>(position_);
}

void AudioSource::PlayOneShot(std::string_view oneShotClip, float volumeScale) {
  if (!CanPlay(oneShotClip)) return;
  TraceSound(oneShotClip);
  if (AudioOutput* out = CurrentAudioOutput()) out->OneShot(oneShotClip, volume * volumeScale, pitch);
}

void AudioSource::PlayClipAtPoint(std::string_view clipName, const glm::vec3&, float clipVolume) {
  TraceSound(clipName);
  if (AudioOutput* out = CurrentAudioOutput()) out->OneShot(clipName, clipVolume, 1.0f);
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng

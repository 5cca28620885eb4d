/*
 * Derives the playing state from game-time stamps at each query instead of counting down per
 * frame, so a cycle that does not loop runs out without any event.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"

namespace eng {

void ParticleSystem::Play() {
  if (isPlaying()) return;
  playing_ = true;
  cleared_ = false;
  loops_ = loop;
  startMicros_ = Time::gameMicros();
}

bool ParticleSystem::isPlaying() const {
  return playing_ && (loops_ || Time::gameMicros() - startMicros_ < Time::SecondsToMicros(duration));
}

// Stopping an already stopped system keeps the earlier stop time, so the lingering particles are
// not prolonged.
void ParticleSystem::Stop(StopBehavior behavior) {
  if (isPlaying()) {
    stopMicros_ = Time::gameMicros();
  } else if (playing_) {
    stopMicros_ = startMicros_ + Time::SecondsToMicros(duration);  // the cycle had ended by itself
  }
  playing_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) cleared_ = true;
}

bool ParticleSystem::hasParticles() const {
  if (cleared_) return false;
  if (isPlaying()) return true;
  // A cycle that ran out leaves playing_ true, so its end is computed: started at 2 s with
  // duration 5, its particles linger from 7 s.
  const std::int64_t end = playing_ ? startMicros_ + Time::SecondsToMicros(duration) : stopMicros_;
  return Time::gameMicros() - end < Time::SecondsToMicros(startLifetime);
}

float ParticleSystem::time() const {
  if (!isPlaying()) return 0.0f;
  std::int64_t elapsed = Time::gameMicros() - startMicros_;
  const std::int64_t cycle = Time::SecondsToMicros(duration);
  // The guard avoids a remainder by zero.
  if (cycle > 0) elapsed %= cycle;
  return static_cast<float>(static_cast<double>(elapsed) / 1e6);
}

void ParticleSystem::Detach() { gameObject()->SetParent(nullptr, true); }

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() { Stop(StopBehavior::StopEmittingAndClear); }

}  // namespace eng

#pragma once
// What the motion behaviours share: their tweens run on real time (interface motion goes on
// while the game is paused) and are owned by the object they move, so they end with it.
#include <glm/glm.hpp>

#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace motion {

// Kills `running`, sets the local scale to `from` and starts a sequence that scales it to 1 over
// `duration` after `delay`, out-back; returns the new sequence.
eng::TweenSequence ScaleIn(eng::Transform& tr, const glm::vec3& from, float delay, float duration,
                           const eng::TweenSequence& running);

}  // namespace motion

#pragma once
// Turns a clip recipe into samples. Pure and deterministic: the same recipe at the same rate
// gives the same samples on every run (noise draws from each layer's seed).
#include <cstdint>
#include <vector>

#include "platform/audio/ClipRecipe.h"

namespace eng {

// Mono samples from -1 to 1, round(length × rate) of them; the layers are summed and the sum is
// held inside the range. A rate of 0 or below gives none.
std::vector<float> Synthesize(const ClipRecipe& recipe, int sampleRate);

// The same samples as signed 16-bit PCM (1.0 is 32767).
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

// A layer's envelope level at `t` seconds from the layer's start, for a layer `length` seconds
// long.
float EnvelopeLevel(const ClipEnvelope& envelope, float t, float length);

}  // namespace eng

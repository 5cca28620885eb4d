#pragma once
// Every sound clip is made, not recorded: a recipe of layers (tones and noise, each with its own
// envelope) that the synthesiser turns into samples. The recipes are content, one object per clip
// name:
//   {"Click": {"length": 0.06, "gain": 0.8, "layers": [
//      {"wave": "square", "frequency": 1800, "sweepTo": 900, "gain": 0.5,
//       "envelope": {"attack": 0.001, "decay": 0.03, "sustain": 0, "release": 0.01}},
//      {"wave": "noise", "highpass": 3000, "length": 0.02, "gain": 0.2,
//       "envelope": {"points": [[0, 1], [0.02, 0]]}}]}}
// Times are seconds, frequencies hertz, gains and levels 0..1.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct ClipEnvelope {
  // Attack, decay, sustain, release: rises from 0 to 1 over `attack`, falls to `sustain` over
  // `decay`, holds, and falls to 0 over the layer's last `release` seconds.
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.01f;
  // When not empty, these (seconds from the layer's start, level) points instead, joined by
  // straight lines; before the first and after the last the nearest point's level holds.
  std::vector<std::pair<float, float>> points;
};

struct ClipLayer {
  Wave wave = Wave::Sine;
  float frequency = 440.0f;  // Hz at the layer's start; unused by noise
  float sweepTo = 0.0f;      // Hz at the layer's end, reached along an even musical glide; 0 holds
  float duty = 0.5f;         // the share of a square wave's period spent high
  float lowpass = 0.0f;      // Hz, a gentle one-pole filter; 0 is none
  float highpass = 0.0f;     // Hz, the same kind; 0 is none
  float start = 0.0f;        // seconds into the clip
  float length = 0.0f;       // seconds; 0 lasts to the clip's end (cut there in any case)
  float gain = 0.5f;
  std::uint32_t seed = 1;  // of a noise layer's draws, so every run makes the same clip
  ClipEnvelope envelope;
};

struct ClipRecipe {
  std::string name;
  float length = 0.0f;  // seconds, above 0, at most kMaxClipLength
  float gain = 1.0f;    // over every layer
  std::vector<ClipLayer> layers;
};

// A clip longer than this is a content fault: the clips are short effects, made at start-up.
inline constexpr float kMaxClipLength = 30.0f;
inline constexpr float kMaxFrequency = 20000.0f;  // Hz

// Reads the object of recipes described above. A clip whose length is missing or out of range
// (or that is not an object) logs an error naming `where`, the clip and the field and is left
// out; a bad field of a layer logs the same and leaves that layer out, so the clip stays with its
// length and the layers that read. An unknown field is reported too (a misspelt one would
// otherwise quietly do nothing). Recipes come back sorted by name.
std::vector<ClipRecipe> ReadClipRecipes(const nlohmann::json& json, std::string_view where);

}  // namespace eng

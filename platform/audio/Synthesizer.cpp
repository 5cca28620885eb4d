/*
 * Renders a clip recipe by adding its layers one after another into a single buffer. For each
 * sample AddLayer takes a waveform or noise value, runs it through the low-pass and then the
 * high-pass, and scales it by the gains and EnvelopeLevel. Phase, filter and noise state are local
 * to a layer, so layers affect each other only through the sum, which Synthesize clamps once at
 * the end. ToPcm16 is a separate last step for integer output.
 */
#include "platform/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

// A small, fast, seeded draw; the engine's shared random stays untouched by making clips.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    // A zero state would stay zero through every shift and xor, giving a constant instead of
    // noise.
    if (state_ == 0) state_ = 1;
  }
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state runs from 1 to 4294967295, which this maps to just above -1 up to 1.
    return static_cast<float>(static_cast<double>(state_) / 2147483647.5 - 1.0);
  }

 private:
  std::uint32_t state_;
};

// One-pole filter coefficient for a cut-off in hertz.
double Coefficient(double cutoff, double rate) {
  return 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate);
}

// Expects a phase from 0 up to but not including 1. The triangle starts at -1, peaks at 1 at phase
// 0.5 and falls back.
double Shape(Wave wave, double phase, double duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Square:
      return phase < duty ? 1.0 : -1.0;
    case Wave::Triangle:
      return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Saw:
      return 2.0 * phase - 1.0;
    case Wave::Noise:
      break;
  }
  return 0.0;
}

void AddLayer(const ClipLayer& layer, float recipeGain, int rate, std::vector<float>& out) {
  const auto total = static_cast<std::int64_t>(out.size());
  const auto first = static_cast<std::int64_t>(std::llround(static_cast<double>(layer.start) * rate));
  const double clipLeft = static_cast<double>(total - first) / rate;
  // A layer is cut at the clip's end: in a 1 s clip, a 0.8 s layer starting at 0.5 lasts 0.5 s,
  // and its release and sweep fit that shorter length.
  const double length = layer.length > 0.0f ? std::min<double>(layer.length, clipLeft) : clipLeft;
  if (first >= total || length <= 0.0) return;
  const auto count = std::min<std::int64_t>(total - first, std::llround(length * rate));
  const double f0 = layer.frequency;
  const double f1 = layer.sweepTo > 0.0f ? layer.sweepTo : f0;
  // Needs a frequency above 0, which Synthesize checks before calling.
  const double ratio = f1 / f0;
  const double lowA = layer.lowpass > 0.0f ? Coefficient(layer.lowpass, rate) : 1.0;
  const double highA = layer.highpass > 0.0f ? Coefficient(layer.highpass, rate) : 0.0;
  const double gain = static_cast<double>(layer.gain) * recipeGain;
  Noise noise(layer.seed);
  double phase = 0.0, low = 0.0, highBase = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double x;
    if (layer.wave == Wave::Noise) {
      x = noise.Next();
    } else {
      x = Shape(layer.wave, phase, layer.duty);
      // Equal times give equal ratios: a sweep from 1800 to 900 passes about 1273 Hz halfway, not
      // 1350.
      const double f = ratio == 1.0 ? f0 : f0 * std::pow(ratio, t / length);
      // Phase is accumulated rather than computed from `t`, so the wave stays continuous while the
      // frequency moves.
      phase += f / rate;
      phase -= std::floor(phase);
    }
    low += lowA * (x - low);  // lowA of 1 passes the sample as it is
    x = low;
    if (highA > 0.0) {
      // `highBase` follows the low frequencies; subtracting it leaves the high ones.
      highBase += highA * (x - highBase);
      x -= highBase;
    }
    const float level = EnvelopeLevel(layer.envelope, static_cast<float>(t), static_cast<float>(length));
    out[static_cast<std::size_t>(first + i)] += static_cast<float>(x * gain * level);
  }
}

}  // namespace

float EnvelopeLevel(const ClipEnvelope& e, float t, float length) {
  if (!e.points.empty()) {
    // The scan below relies on points in ascending time. With (0, 1) and (0.02, 0), a `t` of 0.005
    // gives 0.75.
    if (t <= e.points.front().first) return e.points.front().second;
    for (std::size_t i = 1; i < e.points.size(); ++i) {
      const auto [t1, l1] = e.points[i];
      if (t <= t1) {
        const auto [t0, l0] = e.points[i - 1];
        return t1 > t0 ? l0 + (l1 - l0) * (t - t0) / (t1 - t0) : l1;
      }
    }
    return e.points.back().second;
  }
  // Before the release: attack, decay, sustain.
  const auto held = [&e](float at) {
    // A zero attack or decay fails its comparison, so neither division sees a zero.
    if (at < e.attack) return at / e.attack;
    if (at < e.attack + e.decay) return 1.0f - (1.0f - e.sustain) * (at - e.attack) / e.decay;
    return e.sustain;
  };
  // The attack always completes; a release longer than what is left of the layer shortens.
  const float releaseAt = std::max(length - e.release, std::min(e.attack, length));
  const float releaseLength = length - releaseAt;
  if (t < releaseAt) return held(t);
  if (releaseLength <= 0.0f) return t < length ? held(t) : 0.0f;
  // The fall starts from the level held at that moment, so a release that interrupts the decay
  // does not jump.
  return std::max(0.0f, held(releaseAt) * (1.0f - (t - releaseAt) / releaseLength));
}

std::vector<float> Synthesize(const ClipRecipe& recipe, int sampleRate) {
  // Written as a negated comparison so that a NaN length is refused too.
  if (sampleRate <= 0 || !(recipe.length > 0.0f)) return {};
  const double seconds = std::min(recipe.length, kMaxClipLength);
  std::vector<float> out(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0f);
  for (const ClipLayer& layer : recipe.layers)
    if (layer.frequency > 0.0f) AddLayer(layer, recipe.gain, sampleRate, out);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

// Scaling by 32767 on both sides makes -1 become -32767, so -32768 never appears.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace eng

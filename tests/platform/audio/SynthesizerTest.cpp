/*
 * These tests check what the synthesizer computes, not how it sounds: sample counts, zero
 * crossings, peaks and envelope levels stand in for length, pitch, loudness and shape. Most start
 * from a one-layer recipe with a flat envelope, change the fields under test, render it and
 * measure a window of the samples. The envelope function is also tested on its own, without
 * rendering. The recipe tests go the other way, from JSON text to recipes, and read the captured
 * log as part of the result, because a bad field shows up there as well as in what is left out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/ClipRecipe.h"
#include "platform/audio/Synthesizer.h"
#include "platform/base/Log.h"

using namespace eng;

namespace {

constexpr int kRate = 48000;

// Gives one full-level layer in a clip of gain 1. The layer's own gain stays at its default, which
// the peak check at level 1 below shows to be 0.5, so a test that needs full scale must set it.
// The envelope's fields are attack, decay, sustain, release and points, in that order.
ClipRecipe Tone(Wave wave, float frequency, float length) {
  ClipLayer layer;
  layer.wave = wave;
  layer.frequency = frequency;
  layer.envelope = {0.0f, 0.0f, 1.0f, 0.0f, {}};  // flat, so every period counts
  return {"Tone", length, 1.0f, {layer}};
}

// Sign changes between samples [from, to).
int Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  // Zero counts as positive here, so a wave that lands exactly on zero while rising is counted
  // once: -0.1, 0, 0.1 gives one change, not two. A range of fewer than two samples gives 0.
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
  return n;
}

// The largest distance from zero on either side, so a negative peak counts too. An empty range
// gives 0.
float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

}  // namespace

TEST(Synthesizer, MakesAsManySamplesAsTheLengthAtTheRate) {
  EXPECT_EQ(Synthesize(Tone(Wave::Sine, 440, 0.5f), kRate).size(), 24000u);
  // 0.12f lies just under 0.12, so the exact product is a hair below 2646. Cutting it off in
  // double precision would give 2645, which this count catches.
  EXPECT_EQ(Synthesize(Tone(Wave::Sine, 440, 0.12f), 22050).size(), 2646u);
  EXPECT_TRUE(Synthesize(Tone(Wave::Sine, 440, 0.5f), 0).empty());
  // Layers make no difference to the length, even one that would run past the end.
  ClipRecipe r = Tone(Wave::Saw, 100, 0.25f);
  // The layer would run from 0.2 s to 5.2 s, but the clip ends at 0.25 s: 0.25 * 48000 = 12000
  // samples.
  r.layers[0].start = 0.2f;
  r.layers[0].length = 5.0f;
  EXPECT_EQ(Synthesize(r, kRate).size(), 12000u);
}

TEST(Synthesizer, EveryToneHasItsFrequency) {
  // Each of these waves crosses zero twice a period.
  for (const Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
    // One second at 440 Hz is 440 periods, so about 880 crossings. The 2 to spare covers what
    // happens at the two ends of the clip.
    const auto s = Synthesize(Tone(wave, 440, 1.0f), kRate);
    EXPECT_NEAR(Crossings(s, 0, s.size()), 880, 2) << static_cast<int>(wave);
  }
  // A sweep from 200 Hz to 800 Hz: near 200 at the start, near 800 at the end.
  ClipRecipe sweep = Tone(Wave::Sine, 200, 1.0f);
  // The sweep multiplies the frequency evenly over time instead of adding to it. After a tenth of
  // the clip it is at 200 * 4^0.1 = 230 Hz, with a mean of about 214 Hz over that stretch. A
  // straight line would reach 260 Hz there, with a mean of 230, which is outside the tolerance.
  sweep.layers[0].sweepTo = 800;
  const auto s = Synthesize(sweep, kRate);
  // Crossings in 0.1 s times 10 gives crossings per second, and half of that is the frequency,
  // hence the factor 5.
  EXPECT_NEAR(Crossings(s, 0, kRate / 10) * 5, 214, 12);  // 0.1 s: the mean of the first tenth
  EXPECT_NEAR(Crossings(s, s.size() - kRate / 10, s.size()) * 5, 750, 20);
}

TEST(Synthesizer, SilentWhereTheEnvelopeIsZeroAndHeldInsideTheRange) {
  ClipRecipe r = Tone(Wave::Square, 300, 1.0f);
  // Point times count from the layer's start, not the clip's. With the start at 0.2 s the level is
  // 0 until 0.3 s of the clip, climbs to 1 at 0.4 s, holds to 0.5 s and is back at 0 at 0.6 s.
  r.layers[0].start = 0.2f;
  r.layers[0].length = 0.5f;
  r.layers[0].envelope.points = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.2f, 1.0f}, {0.3f, 1.0f}, {0.4f, 0.0f}};
  const auto s = Synthesize(r, kRate);
  EXPECT_EQ(Peak(s, 0, kRate * 3 / 10), 0.0f);  // before the layer and its first 0.1 s
  EXPECT_EQ(Peak(s, kRate * 6 / 10 + 1, s.size()), 0.0f);
  // The window opens at 0.5 s, just where the level starts to fall. One sample later it has
  // already lost 1/4800, more than the tolerance allows, so it is the first sample that meets this
  // check. Moving the window later would break it.
  EXPECT_NEAR(Peak(s, kRate / 2, kRate / 2 + 100), 0.5f, 1e-5f);  // the layer's gain at level 1

  // Four loud layers add up past 1: held at the edge, never beyond.
  ClipRecipe loud = Tone(Wave::Square, 300, 0.2f);
  loud.layers[0].gain = 1.0f;
  // Four equal layers in step sum to +4 and -4, so both edges of the range are reached.
  loud.layers.resize(4, loud.layers[0]);
  const auto l = Synthesize(loud, kRate);
  EXPECT_EQ(Peak(l, 0, l.size()), 1.0f);
  const auto pcm = ToPcm16(l);
  // The scale is 32767 on both sides, so -1 becomes -32767 and the lowest 16-bit value, -32768,
  // does not appear.
  EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 32767);
  EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), -32767);
}

TEST(Synthesizer, NoiseIsTheSameOnEveryRunAndFiltersWork) {
  ClipRecipe r = Tone(Wave::Noise, 440, 0.5f);
  r.layers[0].seed = 4;
  const auto a = Synthesize(r, kRate);
  EXPECT_EQ(a, Synthesize(r, kRate));
  // With the default layer gain of 0.5 this asks the noise to come near its full swing, so a
  // silent or very faint result can't pass as repeatable.
  EXPECT_GT(Peak(a, 0, a.size()), 0.4f);
  r.layers[0].seed = 5;
  EXPECT_NE(a, Synthesize(r, kRate));
  // A low-pass keeps the slow wiggles: far fewer zero crossings than white noise.
  r.layers[0].lowpass = 200;
  const auto low = Synthesize(r, kRate);
  // This clip has seed 5 and the one it is compared with has seed 4. That does no harm, since only
  // the counts are compared and the factor 5 leaves a wide margin.
  EXPECT_LT(Crossings(low, 0, low.size()) * 5, Crossings(a, 0, a.size()));
  // A high-pass takes a constant away: a 50 Hz square high-passed at 5 kHz is spikes at its edges.
  ClipRecipe square = Tone(Wave::Square, 50, 0.2f);
  square.layers[0].highpass = 5000;
  const auto h = Synthesize(square, kRate);
  // A 50 Hz period is 960 samples, so the first half runs to sample 480. The window covers 240 to
  // 479: 5 ms after the clip's start and just before the flip, whose spike must stay outside it.
  // Unfiltered, the peak here would be 0.5.
  EXPECT_LT(Peak(h, kRate / 200, kRate / 100), 0.01f);  // the middle of a half period
}

TEST(Synthesizer, EnvelopeLevels) {
  // In a layer of 1 s the attack ends at 0.1, the decay at 0.2, and the release runs from 0.8 to
  // 1.0. Halfway down the decay is 0.75, halfway through the release is 0.25, and past the end the
  // level stays 0.
  const ClipEnvelope adsr{0.1f, 0.1f, 0.5f, 0.2f, {}};
  const struct {
    float t, level;
  } cases[] = {{0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f},
               {0.5f, 0.5f}, {0.9f, 0.25f}, {1.0f, 0.0f}, {2.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(EnvelopeLevel(adsr, c.t, 1.0f), c.level, 1e-5f) << c.t;
  // A release longer than the layer shortens: the attack still completes, so it is heard.
  const ClipEnvelope longRelease{0.01f, 0.0f, 1.0f, 5.0f, {}};
  EXPECT_NEAR(EnvelopeLevel(longRelease, 0.01f, 0.1f), 1.0f, 1e-5f);
  // The release gets what the attack leaves, 0.1 - 0.01 = 0.09 s, so at 0.055 s it is half done.
  EXPECT_NEAR(EnvelopeLevel(longRelease, 0.055f, 0.1f), 0.5f, 1e-5f);
  // Points hold their ends.
  const ClipEnvelope points{0, 0, 0, 0, {{0.1f, 0.2f}, {0.3f, 0.6f}}};
  EXPECT_FLOAT_EQ(EnvelopeLevel(points, 0.0f, 1.0f), 0.2f);
  EXPECT_FLOAT_EQ(EnvelopeLevel(points, 0.2f, 1.0f), 0.4f);
  EXPECT_FLOAT_EQ(EnvelopeLevel(points, 0.9f, 1.0f), 0.6f);
}

TEST(ClipRecipes, ReadsEveryField) {
  log::Capture capture;
  const auto recipes =
      ReadClipRecipes(nlohmann::json::parse(R"({"Zap": {"length": 0.5, "gain": 0.8, "layers": [
      {"wave": "square", "frequency": 300, "sweepTo": 600, "duty": 0.25, "lowpass": 4000, "highpass": 100,
       "start": 0.1, "length": 0.2, "gain": 0.4, "seed": 9,
       "envelope": {"attack": 0.01, "decay": 0.02, "sustain": 0.3, "release": 0.04}},
      {"wave": "noise", "envelope": {"points": [[0, 1], [0.1, 0]]}}]}})"),
                      "sounds.json");
  // A valid recipe logs nothing, so a field name the reader doesn't know would fail here too.
  EXPECT_TRUE(capture.Entries().empty());
  ASSERT_EQ(recipes.size(), 1u);
  const ClipRecipe& r = recipes[0];
  EXPECT_EQ(r.name, "Zap");
  EXPECT_EQ(r.length, 0.5f);
  EXPECT_EQ(r.gain, 0.8f);
  ASSERT_EQ(r.layers.size(), 2u);
  const ClipLayer& a = r.layers[0];
  EXPECT_EQ(a.wave, Wave::Square);
  EXPECT_EQ(
      std::vector<float>({a.frequency, a.sweepTo, a.duty, a.lowpass, a.highpass, a.start, a.length, a.gain}),
      std::vector<float>({300, 600, 0.25f, 4000, 100, 0.1f, 0.2f, 0.4f}));
  EXPECT_EQ(a.seed, 9u);
  EXPECT_EQ(std::vector<float>({a.envelope.attack, a.envelope.decay, a.envelope.sustain, a.envelope.release}),
            std::vector<float>({0.01f, 0.02f, 0.3f, 0.04f}));
  EXPECT_EQ(r.layers[1].wave, Wave::Noise);
  EXPECT_EQ(r.layers[1].envelope.points, (std::vector<std::pair<float, float>>{{0.0f, 1.0f}, {0.1f, 0.0f}}));
  EXPECT_EQ(r.layers[1].seed, 2u);  // by its place, when not given
}

TEST(ClipRecipes, ABadFieldIsNamedAndLeftOut) {
  log::SetConsoleEnabled(false);
  // A bad length or a recipe that isn't an object costs the whole clip, a bad field in a layer
  // costs that layer, and an unknown field or a bad clip gain costs nothing but the error. A new
  // case must cause exactly one error.
  const struct {
    const char* json;
    const char* error;  // a fragment of the one error
    int clips;          // read
    int layers;         // of the first clip read
  } cases[] = {
      {R"({"A": 3})", R"(clip "A": the recipe should be an object)", 0, 0},
      {R"({"A": {}})", R"(clip "A": length is missing; left out)", 0, 0},
      {R"({"A": {"length": 31}})", "length should be from 0 to 30", 0, 0},
      {R"({"A": {"length": 0}})", "length should be above 0", 0, 0},
      {R"({"A": {"length": "1"}})", "length should be a number but is string", 0, 0},
      {R"({"A": {"length": 1, "layers": 2}})", "layers should be a list but is number; the clip is silent", 1,
       0},
      {R"({"A": {"length": 1, "layers": [{"wave": "sqare"}, {"wave": "sine"}]}})",
       R"(layers[0].wave should be one of sine, square, triangle, saw, noise but is "sqare")", 1, 1},
      {R"({"A": {"length": 1, "layers": [{"frequency": 5}]}})", "layers[0].wave is missing", 1, 0},
      {R"({"A": {"length": 1, "layers": [{"wave": "saw", "frequency": -5}]}})",
       "layers[0].frequency should be from 1 to 20000 but is -5; layer left out", 1, 0},
      {R"({"A": {"length": 1, "layers": [{"wave": "saw", "start": 2}]}})",
       "layers[0].start should be from 0 to 1", 1, 0},
      {R"({"A": {"length": 1, "layers": [{"wave": "saw", "envelope": {"points": [[0.5, 1], [0.2, 0]]}}]}})",
       "layers[0].envelope.points[1] should have a time from 0.5", 1, 0},
      {R"({"A": {"length": 1, "layers": [{"wave": "saw", "envelope": {"sustain": 2}}]}})",
       "layers[0].envelope.sustain should be from 0 to 1", 1, 0},
      {R"({"A": {"length": 1, "layers": [{"wave": "saw", "envelope": []}]}})",
       "layers[0].envelope should be an object but is array", 1, 0},
      {R"({"A": {"length": 1, "layers": [{"wave": "saw", "freq": 300}]}})",
       "layers[0].freq is not a recipe field; ignored", 1, 1},
      {R"({"A": {"length": 1, "gain": 3}})", "gain should be from 0 to 1 but is 3; 1 used", 1, 0},
      {R"([1, 2])", "the clip recipes should be an object but are array", 0, 0},
  };
  for (const auto& c : cases) {
    // Made afresh for each case, so the count below covers only that case's errors.
    log::Capture capture;
    const auto recipes = ReadClipRecipes(nlohmann::json::parse(c.json), "sounds.json");
    EXPECT_EQ(capture.Count(log::Level::Error), 1) << c.json;
    EXPECT_TRUE(capture.Contains(log::Level::Error, c.error))
        << c.json << "\n  got: " << (capture.Entries().empty() ? "" : capture.Entries()[0].text);
    // Must be an ASSERT, as the lines below index the first clip. A mismatch ends the whole test,
    // so later cases don't run.
    ASSERT_EQ(static_cast<int>(recipes.size()), c.clips) << c.json;
    if (c.clips > 0) {
      EXPECT_EQ(static_cast<int>(recipes[0].layers.size()), c.layers) << c.json;
      // Holds both for clips that give no gain and for the one whose gain of 3 is refused.
      EXPECT_EQ(recipes[0].gain, 1.0f) << c.json;
    }
  }
}

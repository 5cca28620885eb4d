#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace eng;

namespace {

constexpr int kRate = 1000;

// A mixer with "Ramp" (0, 0.01, ... 0.99: each sample tells where the clip is) and "Flat" (100
// samples of 0.5).
class MixerTest : public ::testing::Test {
 protected:
  MixerTest() {
    std::vector<float> ramp(100);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100.0f;
    mixer.AddClip("Ramp", ramp);
    mixer.AddClip("Flat", std::vector<float>(100, 0.5f));
  }
  // Mixes n frames in stereo and gives the left channel.
  std::vector<float> Mix(int n) {
    std::vector<float> stereo(static_cast<std::size_t>(n) * 2);
    mixer.Mix(stereo.data(), n, 2);
    std::vector<float> left(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      left[static_cast<std::size_t>(i)] = stereo[static_cast<std::size_t>(i) * 2];
      EXPECT_EQ(stereo[static_cast<std::size_t>(i) * 2 + 1], left[static_cast<std::size_t>(i)]) << i;
    }
    return left;
  }
  Mixer mixer{kRate};
};

TEST_F(MixerTest, AVoicePlaysItsClipOnceAtItsVolumeThenEnds) {
  const Mixer::VoiceId v = mixer.Start("Flat", 0.5f, 1.0f, false);
  EXPECT_TRUE(mixer.Playing(v));
  const std::vector<float> out = Mix(150);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[99], 0.25f);
  EXPECT_EQ(out[100], 0.0f);
  EXPECT_FALSE(mixer.Playing(v));
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  // An unknown clip starts nothing.
  EXPECT_FALSE(mixer.Playing(mixer.Start("Boom", 1.0f, 1.0f, false)));
}

TEST_F(MixerTest, PitchResamplesAndLoopsWrap) {
  const struct {
    float pitch;
    bool loop;
    int frame;
    float value;  // at that frame, or -1 when the voice has ended by then
  } cases[] = {
      {2.0f, false, 10, 0.20f},  {2.0f, false, 50, -1.0f},  // twice as fast, half as long
      {0.5f, false, 11, 0.055f}, {0.5f, false, 199, 0.495f}, {0.5f, false, 200, -1.0f},  // between samples
      {1.0f, true, 130, 0.30f},  {1.5f, true, 70, 0.05f},                                // wrapped
  };
  for (const auto& c : cases) {
    const Mixer::VoiceId v = mixer.Start("Ramp", 1.0f, c.pitch, c.loop);
    const std::vector<float> out = Mix(c.frame + 1);
    if (c.value < 0.0f) {
      EXPECT_EQ(out[static_cast<std::size_t>(c.frame)], 0.0f) << c.pitch << " " << c.frame;
      EXPECT_FALSE(mixer.Playing(v));
    } else {
      EXPECT_NEAR(out[static_cast<std::size_t>(c.frame)], c.value, 1e-4f) << c.pitch << " " << c.frame;
    }
    mixer.Stop(v);
  }
}

TEST_F(MixerTest, PauseKeepsThePlaceStopEndsAndChangesApplyWhilePlaying) {
  const Mixer::VoiceId v = mixer.Start("Ramp", 1.0f, 1.0f, false);
  Mix(30);
  mixer.SetPaused(v, true);
  EXPECT_EQ(Mix(20), std::vector<float>(20, 0.0f));
  EXPECT_TRUE(mixer.Playing(v));
  mixer.SetPaused(v, false);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.30f);
  mixer.Set(v, 0.5f, 2.0f, false);  // from here half as loud, twice as fast
  const std::vector<float> out = Mix(2);
  EXPECT_FLOAT_EQ(out[0], 0.155f);
  EXPECT_FLOAT_EQ(out[1], 0.165f);
  mixer.Set(v, 1.0f, 0.0f, false);  // a pitch of 0 holds it, silent
  EXPECT_EQ(Mix(5), std::vector<float>(5, 0.0f));
  EXPECT_TRUE(mixer.Playing(v));
  mixer.Stop(v);
  EXPECT_FALSE(mixer.Playing(v));
  EXPECT_EQ(Mix(5), std::vector<float>(5, 0.0f));
}

TEST_F(MixerTest, AFullMixerTakesTheOldestVoiceAndItsOldIdGoesStale) {
  std::array<Mixer::VoiceId, Mixer::kVoices> ids;
  for (Mixer::VoiceId& id : ids) id = mixer.Start("Flat", 0.01f, 1.0f, true);
  const Mixer::VoiceId newest = mixer.Start("Ramp", 1.0f, 1.0f, true);
  EXPECT_EQ(newest.index, ids[0].index);
  EXPECT_FALSE(mixer.Playing(ids[0]));
  mixer.Stop(ids[0]);  // stale: the new voice plays on
  EXPECT_TRUE(mixer.Playing(newest));
  EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoices);
}

TEST_F(MixerTest, LoudSumsAreHeldInRangeAndMutedVoicesPlayOnInSilence) {
  for (int i = 0; i < 8; ++i) mixer.Start("Flat", 1.0f, 1.0f, false);  // a sum of 4
  const std::vector<float> loud = Mix(100);
  EXPECT_LE(*std::max_element(loud.begin(), loud.end()), 1.0f);
  EXPECT_GT(loud[50], 0.9f);  // turned down, not cut to nothing
  // The limiter lets the level back up: a quiet clip a second later is heard at its own level.
  Mix(kRate);
  const Mixer::VoiceId quiet = mixer.Start("Flat", 0.5f, 1.0f, false);
  EXPECT_NEAR(Mix(1)[0], 0.25f, 1e-3f);
  mixer.Stop(quiet);

  const Mixer::VoiceId v = mixer.Start("Flat", 1.0f, 1.0f, false);
  mixer.SetMuted(true);
  EXPECT_EQ(Mix(60), std::vector<float>(60, 0.0f));
  mixer.SetMuted(false);
  EXPECT_NEAR(Mix(1)[0], 0.5f, 1e-5f);
  Mix(40);
  EXPECT_FALSE(mixer.Playing(v));  // it ended on time, having played on while muted
}

TEST_F(MixerTest, ClipsFromRecipesAreMadeAtTheMixersRate) {
  ClipRecipe recipe{"Beep", 0.25f, 1.0f, {ClipLayer{}}};
  mixer.AddClips({recipe});
  ASSERT_TRUE(mixer.HasClip("Beep"));
  const Mixer::VoiceId v = mixer.Start("Beep", 1.0f, 1.0f, false);
  Mix(249);
  EXPECT_TRUE(mixer.Playing(v));
  Mix(1);
  EXPECT_FALSE(mixer.Playing(v));
}

}  // namespace

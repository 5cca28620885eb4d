#include "platform/window/SoundDevice.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"

namespace eng::window {
namespace {

// SDL's audio driver for one test: "dummy" plays into nothing at the real pace, with no device.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsoleEnabled(false);
    Engine::Reset();
    AudioClips::LoadFile(AudioClips::kFile);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    Engine::Reset();
  }
  static std::unique_ptr<SoundDevice> OpenWith(const char* driver, std::string& error) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    return SoundDevice::Open(error);
  }
};

TEST_F(SoundDeviceTest, NoAudioIsAClearMessageAndSilentPlay) {
  std::string error;
  const auto sound = OpenWith("no-such-driver", error);
  EXPECT_EQ(sound, nullptr);
  EXPECT_NE(error.find("no sound"), std::string::npos) << error;
  EXPECT_NE(error.find("the game plays silent"), std::string::npos) << error;
  EXPECT_EQ(CurrentAudioOutput(), nullptr);
  auto* source = CreateGameObject("GameManager")->AddComponent<AudioSource>();
  source->clip = "Win";
  source->Play();  // no output: played, timed and traced as headless
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundDeviceTest, SourcesPlayThroughTheDeviceUntilTheyStopOrGo) {
  std::string error;
  auto sound = OpenWith("dummy", error);
  ASSERT_NE(sound, nullptr) << error;
  EXPECT_EQ(CurrentAudioOutput(), sound.get());
  EXPECT_GE(sound->clipCount(), 6);
  EXPECT_GT(sound->sampleRate(), 0);

  // The counts below hold while "Win" (2.5 s) plays as a one-shot.
  GameObject* object = CreateGameObject("GameManager");
  auto* horn = object->AddComponent<AudioSource>();
  horn->clip = "NewArmy";
  horn->loop = true;
  horn->Play();
  horn->Play();  // a restart takes no second voice
  EXPECT_EQ(sound->ActiveVoices(), 1);
  horn->PlayOneShot("Win");
  EXPECT_EQ(sound->ActiveVoices(), 2);
  horn->Stop();
  EXPECT_EQ(sound->ActiveVoices(), 1);
  horn->Play();
  horn->Pause();
  horn->volume = 0.5f;
  sound->Update();
  EXPECT_EQ(sound->ActiveVoices(), 2);  // a paused voice keeps its place

  EXPECT_FALSE(sound->muted());
  SetAudioMuted(true);
  sound->Update();
  EXPECT_TRUE(sound->muted());

  World::Destroy(object);  // its handles die at once; its hooks run in the frame
  sound->Update();
  EXPECT_EQ(sound->ActiveVoices(), 1);
  Engine::Frame();
  sound.reset();
  EXPECT_EQ(CurrentAudioOutput(), nullptr);
}

// The disk driver writes what the device is fed to a file, faster than real time: the clip
// is heard there, in both channels, within range, and nothing at all while muted.
TEST_F(SoundDeviceTest, TheMixReachesTheDeviceAndTheMuteSilencesIt) {
  const std::string file = ::testing::TempDir() + "castle-sound.raw";
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "5", 1);  // ms a buffer: quicker than real time, a small file
  const auto record = [&](bool muted) {
    std::string error;
    auto sound = OpenWith("disk", error);
    if (!sound) return std::vector<float>{};
    SetAudioMuted(muted);
    sound->Update();
    auto* source = CreateGameObject("GameManager")->AddComponent<AudioSource>();
    source->clip = "Win";
    source->loop = true;
    source->Play();
    SDL_Delay(100);
    sound.reset();
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    for (float s = 0; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    return samples;
  };
  const std::vector<float> heard = record(false);
  ASSERT_GT(heard.size(), 4800u) << "the disk driver wrote " << heard.size() << " samples";
  float peak = 0.0f;
  for (std::size_t i = 0; i + 1 < heard.size(); i += 2) {
    EXPECT_EQ(heard[i], heard[i + 1]) << i;
    peak = std::max(peak, std::abs(heard[i]));
  }
  EXPECT_GT(peak, 0.1f);
  EXPECT_LE(peak, 1.0f);
  const std::vector<float> quiet = record(true);
  ASSERT_FALSE(quiet.empty());
  EXPECT_EQ(*std::max_element(quiet.begin(), quiet.end()), 0.0f);
  EXPECT_EQ(*std::min_element(quiet.begin(), quiet.end()), 0.0f);
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  std::remove(file.c_str());
}

}  // namespace
}  // namespace eng::window

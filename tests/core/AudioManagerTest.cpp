/*
 * Checks how the manager turns its list of sounds into audio sources and which calls really start
 * one. Each test begins with an in-memory store and three entries, plays by name, and then reads
 * the recorded trace or the state of the sources. The sound switch is a setting kept outside the
 * manager, so the tests change it through DataManager or the store.
 */
#include "core/AudioManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "core/DataManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioOutput.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

class AudioManagerTest : public CleanWorld {
 protected:
  TraceRecorder trace;
  AudioManager* audio = nullptr;

  void SetUp() override {
    CleanWorld::SetUp();
    eng::log::SetConsoleEnabled(false);
    eng::Store().OpenInMemory();
    for (const char* clip : {"click", "click-2", "purchase"}) eng::AudioClips::Set(clip, 2.0f);
    // The entries must be in place before EndBuild, because the manager makes its sources from
    // them when the held-back start-up runs.
    eng::World::BeginBuild();
    audio = eng::CreateGameObject("GameManager")->AddComponent<AudioManager>();
    // The first and third entries share a name but not a clip, so the trace tells which of them
    // was played.
    audio->sounds = {{"Click", 0.8f, 1.0f, false, "click", {}},
                     {"Purchase", 1.0f, 1.0f, false, "purchase", {}},
                     {"Click", 1.0f, 1.0f, false, "click-2", {}}};
    eng::World::EndBuild();
  }

  // Gives the names of the clips, not of the entries: playing "Click" shows up as "click".
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const auto& r : trace.OfKind("sound")) names.push_back(r["name"]);
    return names;
  }
};

TEST_F(AudioManagerTest, EachEntryGetsItsOwnSourceWithItsSettings) {
  ASSERT_EQ(audio->sounds.size(), 3u);
  EXPECT_EQ(audio->gameObject()->GetComponents<eng::AudioSource>().size(), 3u);
  const eng::AudioSource* click = audio->sounds[0].Source.Get();
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->clip, "click");
  EXPECT_FLOAT_EQ(click->volume, 0.8f);
}

TEST_F(AudioManagerTest, PlayRestartsWhilePlayIfNotPlayingDoesNotAndTheFirstOfANameWins) {
  audio->Play("Click");
  audio->Play("Click");
  audio->Play("Purchase", true);
  audio->Play("Purchase", true);
  // Two plain calls leave two records, while the second call with true finds the clip still
  // playing and leaves none.
  EXPECT_EQ(Played(), (std::vector<std::string>{"click", "click", "purchase"}));
  EXPECT_TRUE(audio->sounds[0].Source->isPlaying());
  EXPECT_FALSE(audio->sounds[2].Source->isPlaying());
}

TEST_F(AudioManagerTest, TheSoundSwitchSilencesPlayButNotPause) {
  audio->Play("Purchase");
  DataManager::SetSounds(false);
  audio->Play("Click");
  audio->Play("Click", false);
  // The one record dates from before the switch was turned off; neither form of Play adds another.
  EXPECT_EQ(Played(), std::vector<std::string>{"purchase"});
  audio->Pause("Purchase");
  EXPECT_FALSE(audio->sounds[1].Source->isPlaying());
}

// The switch also mutes the engine's output, which silences what plays past the manager.
TEST_F(AudioManagerTest, TheSoundSwitchMutesTheOutputFromStartAndOnEveryChange) {
  EXPECT_FALSE(eng::AudioMuted());
  DataManager::SetSounds(false);
  EXPECT_TRUE(eng::AudioMuted());
  DataManager::SetSounds(true);
  EXPECT_FALSE(eng::AudioMuted());

  // The stored 1 means off, the reverse of the argument to SetSounds.
  eng::Store().SetInt("Sounds", 1);  // switched off in an earlier run
  // Clears the mute by hand, so that the final check can be met only by the new manager reading
  // the store as it starts.
  eng::SetAudioMuted(false);
  eng::World::BeginBuild();
  eng::CreateGameObject("Other")->AddComponent<AudioManager>();
  eng::World::EndBuild();
  EXPECT_TRUE(eng::AudioMuted());
}

TEST_F(AudioManagerTest, AnUnknownNameWarnsOnceAndPlaysNothing) {
  eng::log::Capture log;
  audio->Play("Boom");
  audio->Play("Boom", true);
  audio->Pause("Boom");
  EXPECT_TRUE(Played().empty());
  // Three calls give one warning, so the name is remembered across Play and Pause alike.
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "\"Boom\""));
}

}  // namespace

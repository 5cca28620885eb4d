/*
 * Checks when sounds start, pause and end, and what is reported about them, without playing any
 * audio. Sources are driven by frames of a sixtieth of a second of real time, so a 1 s clip lasts
 * 60 frames. Two recorders listen in: one keeps the trace's sound records, the other stands in as
 * the audio output and writes down every call it gets. The remaining tests cover the table of clip
 * lengths, the feedback sets that play several clips under one name, and the global mute.
 */
#include <string>
#include <vector>

#include <fmt/format.h>

#include "EngineFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/FeedbackPlayer.h"
#include "platform/base/Trace.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Keeps the sound records written while it is installed.
class SoundTrace : public trace::Sink {
 public:
  SoundTrace() { trace::SetSink(this); }
  ~SoundTrace() override { trace::SetSink(nullptr); }
  // The sink is one global slot that the destructor clears, so destroying a copy would cut off the
  // original while it is still in use.
  SoundTrace(const SoundTrace&) = delete;
  SoundTrace& operator=(const SoundTrace&) = delete;
  // Other kinds of record are skipped. The text is kept whole, so comparisons cover the frame
  // number as well as the clip name.
  void Write(const trace::Record& record) override {
    if (record["k"] == "sound") lines.push_back(record.dump());
  }
  std::vector<std::string> lines;
};

class AudioPlayback : public EngineTest {
 protected:
  AudioSource* source = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    // Has to follow the base SetUp, because an engine reset empties the clip table. At 1 s the
    // clip's length makes frame counts easy to check.
    AudioClips::Set("Win", 1.0f);
    source = CreateGameObject("GameManager")->AddComponent<AudioSource>();
    source->clip = "Win";
  }
};

}  // namespace

// The 100 paused frames do not count: 30 frames before the pause and 30 after it make up the 60 of
// the clip, so it still plays at 29 and has ended one frame later.
TEST_F(AudioPlayback, AClipPlaysForItsLengthAndPausingKeepsThePlace) {
  source->Play();
  Frames(30);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  source->Pause();
  Frames(100);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  source->UnPause();
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);  // the second half has played
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();  // nothing to resume once it has ended
  EXPECT_FALSE(source->isPlaying());
}

// A time scale of 0 changes nothing, as sound follows real time, while pitch divides the length:
// at 2 the 60 frames become 30.
TEST_F(AudioPlayback, RunsOnRealTimeAtItsPitch) {
  const struct {
    const char* what;
    float pitch;
    float timeScale;
    bool loop;
    int framesStillPlaying;  // then it has ended after one more frame (or still plays, looping)
  } cases[] = {
      {"normal", 1.0f, 1.0f, false, 59},
      {"game paused", 1.0f, 0.0f, false, 59},
      {"double pitch", 2.0f, 1.0f, false, 29},
      {"looping", 1.0f, 1.0f, true, 59},
  };
  for (const auto& c : cases) {
    source->pitch = c.pitch;
    source->loop = c.loop;
    Time::SetTimeScale(c.timeScale);
    source->Play();
    Frames(c.framesStillPlaying);
    EXPECT_TRUE(source->isPlaying()) << c.what;
    Frames(1);
    EXPECT_EQ(source->isPlaying(), c.loop) << c.what;
    // The looping case never ends by itself, so each case is stopped before the next block starts.
    source->Stop();
  }
  // A loop wraps: 1.25 s into a 1 s clip is 0.25 s in.
  source->loop = true;
  source->pitch = 1.0f;
  source->Play();
  Frames(75);
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioPlayback, PlayRestartsAndStopOrDeactivationEnds) {
  source->Play();
  Frames(40);
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  // This is frame 99 since the first Play, which would have ended at 60. Only a real restart is
  // still playing here.
  Frames(59);
  EXPECT_TRUE(source->isPlaying());  // a full second from the restart
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  // Deactivating ends the sound for good; making the object active again does not resume it.
  source->gameObject()->SetActive(false);
  source->gameObject()->SetActive(true);
  EXPECT_FALSE(source->isPlaying());
}

// A trace record marks the start of a sound, so one Play followed by pause, resume and stop leaves
// a single line. PlayClipAtPoint is static and is traced without any source, here in frame 3.
TEST_F(AudioPlayback, PlaysAndOneShotsAreTracedPausesAreNot) {
  SoundTrace trace;
  Frames(2);
  source->Play();
  source->Pause();
  source->UnPause();
  source->Stop();
  source->PlayOneShot("Click");
  Frames(1);
  AudioSource::PlayClipAtPoint("Purchase", {1, 2, 3});
  EXPECT_FALSE(source->isPlaying());  // a one-shot leaves the source's own state alone

  log::Capture capture;
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot("Click");
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "AudioSource on 'GameManager' is disabled"));
  source->SetEnabled(true);
  source->clip.clear();
  source->Play();
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "has no clip"));

  // Compared at the end so that the refused calls are covered too: a disabled source or an empty
  // clip name warns and leaves no record.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             R"({"f":2,"k":"sound","name":"Win"})",
                             R"({"f":2,"k":"sound","name":"Click"})",
                             R"({"f":3,"k":"sound","name":"Purchase"})",
                         }));
}

// The warning is given once per clip name, not per source. Both sources ask for "NewArmy", and the
// clip still gets a length of 1 s, so it ends after 60 frames.
TEST_F(AudioPlayback, UnknownClipsPlayForOneSecondWithOneWarning) {
  log::Capture capture;
  source->clip = "NewArmy";
  source->Play();
  auto* other = CreateGameObject("Spawner")->AddComponent<AudioSource>();
  other->clip = "NewArmy";
  other->Play();
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "'NewArmy'"));
  Frames(59);
  EXPECT_TRUE(other->isPlaying());
  Frames(1);
  EXPECT_FALSE(other->isPlaying());
}

// Without the fixture the test has to reset the engine itself, before and after, or its clips
// would stay in the table. Text as a length, a length of 0 and a bare number in place of an object
// are each logged and left out; "layers" does not disturb the reading of a length.
TEST(AudioClipTable, TakesTheLengthsOfTheRecipesAndLeavesOutBadOnes) {
  Engine::Reset();
  log::SetConsoleEnabled(false);
  log::Capture capture;
  AudioClips::Load(nlohmann::json::parse(R"({"Win": {"length": 2.5}, "Click": {"length": 0.1, "layers": []},
                                             "Bad": {"length": "long"}, "Zero": {"length": 0}, "Old": 1.5})"),
                   "assets/sounds.json");
  EXPECT_EQ(AudioClips::Length("Win"), 2.5f);
  EXPECT_EQ(AudioClips::Length("Click"), 0.1f);
  EXPECT_FALSE(AudioClips::Has("Bad"));
  EXPECT_FALSE(AudioClips::Has("Zero"));
  EXPECT_FALSE(AudioClips::Has("Old"));
  EXPECT_EQ(capture.Count(log::Level::Error), 3);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "assets/sounds.json: clip \"Bad\": length"));
  Engine::Reset();  // the table empties
  EXPECT_FALSE(AudioClips::Has("Win"));
}

namespace {

// Sets up a player with two sets, "Shot" first, since Play without a name takes the first one.
class AudioFeedback : public EngineTest {
 protected:
  FeedbackPlayer* player = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    player = CreateGameObject("GameController")->AddComponent<FeedbackPlayer>();
    player->sets = FeedbackPlayer::SetsFromJson(nlohmann::json::parse(R"([
      {"name": "Shot", "clips": ["BowRelease", "Whoosh"], "cameraShake": 0.3, "haptic": true},
      {"name": "Hit", "clips": ["Thud"]}
    ])"),
                                                "assets/feedbacks.json");
  }
};

}  // namespace

// A set's clips sound in their listed order, all in the same frame, which is 0 as none has run. An
// unknown name or a disabled player plays nothing, so the count stays at 2.
TEST_F(AudioFeedback, PlaysTheClipsOfANamedSetAsSounds) {
  SoundTrace trace;
  player->Play("Hit");
  player->Play();  // the first set
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             R"({"f":0,"k":"sound","name":"Thud"})",
                             R"({"f":0,"k":"sound","name":"BowRelease"})",
                             R"({"f":0,"k":"sound","name":"Whoosh"})",
                         }));
  ASSERT_NE(player->lastPlayed(), nullptr);
  EXPECT_EQ(player->lastPlayed()->name, "Shot");
  EXPECT_EQ(player->lastPlayed()->cameraShake, 0.3f);
  EXPECT_TRUE(player->lastPlayed()->haptic);
  EXPECT_EQ(player->playCount(), 2);

  log::Capture capture;
  player->Play("Explosion");
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "no feedback set 'Explosion'"));
  player->SetEnabled(false);
  player->Play("Hit");
  EXPECT_EQ(trace.lines.size(), 3u);
  EXPECT_EQ(player->playCount(), 2);
}

// Two entries are dropped, one without a name and one that is not an object. The third error is
// for the clip 4 inside "Ok", which is kept as an empty name so that the list holds its length.
TEST_F(AudioFeedback, SetsWithoutANameAreLeftOut) {
  log::Capture capture;
  const auto sets = FeedbackPlayer::SetsFromJson(
      nlohmann::json::parse(R"([{"clips": ["A"]}, 3, {"name": "Ok", "clips": ["B", 4]}])"), "feedbacks");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].clips, (std::vector<std::string>{"B", ""}));
  EXPECT_EQ(capture.Count(log::Level::Error), 3);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "feedbacks[0]: a feedback set needs a \"name\""));
}

namespace {

// Writes down every report, one line each.
class RecordingOutput : public AudioOutput {
 public:
  // Registers itself as the global output for its own lifetime, and like the trace sink must not
  // be copied.
  RecordingOutput() { SetAudioOutput(this); }
  ~RecordingOutput() override { SetAudioOutput(nullptr); }
  RecordingOutput(const RecordingOutput&) = delete;
  RecordingOutput& operator=(const RecordingOutput&) = delete;
  void Started(AudioSource& s) override { Add("start", s); }
  void Paused(AudioSource& s) override { Add("pause", s); }
  void Resumed(AudioSource& s) override { Add("resume", s); }
  void Stopped(AudioSource& s) override { Add("stop", s); }
  void OneShot(std::string_view clip, float volume, float pitch) override {
    lines.push_back(fmt::format("oneshot {} {} {}", clip, volume, pitch));
  }
  std::vector<std::string> lines;

 private:
  // Reads the source's settings at the moment of the report. fmt writes floats in their shortest
  // form, so 1.0 appears as "1" and 0.7 as "0.7".
  void Add(const char* what, const AudioSource& s) {
    lines.push_back(fmt::format("{} {} {} {} {}", what, s.clip, s.volume, s.pitch, s.loop));
  }
};

}  // namespace

// A one-shot's volume is multiplied by its source's, 0.5 × 0.5 = 0.25, whereas PlayClipAtPoint has
// no source and passes 0.7 on as given. Repeated pauses and stops add no line, and deactivating
// the object is reported as a stop.
TEST_F(AudioPlayback, ReportsEveryChangeToTheOutput) {
  RecordingOutput out;
  source->volume = 0.5f;
  source->loop = true;
  source->Play();
  source->Pause();
  source->Pause();  // already paused: nothing
  source->UnPause();
  source->Stop();
  source->Stop();  // already stopped: nothing
  source->PlayOneShot("Click", 0.5f);
  AudioSource::PlayClipAtPoint("Purchase", {1, 2, 3}, 0.7f);
  source->Play();
  source->gameObject()->SetActive(false);  // stops, and plays nothing while inactive
  source->Play();
  source->PlayOneShot("Click");
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "start Win 0.5 1 true",
                           "pause Win 0.5 1 true",
                           "resume Win 0.5 1 true",
                           "stop Win 0.5 1 true",
                           "oneshot Click 0.25 1",
                           "oneshot Purchase 0.7 1",
                           "start Win 0.5 1 true",
                           "stop Win 0.5 1 true",
                       }));
}

// The clip ends in frame 60, so the Stop after 61 frames finds nothing playing. An output gets no
// call for a natural end and has to finish the sound by itself.
TEST_F(AudioPlayback, AClipThatEndsIsNotReportedAsStopped) {
  RecordingOutput out;
  source->Play();
  Frames(61);
  source->Stop();  // it had already ended: the output ended it too
  EXPECT_EQ(out.lines, (std::vector<std::string>{"start Win 1 1 false"}));
}

// Mute is global rather than part of a source, so it would carry over into later tests if Reset
// did not clear it.
TEST(AudioMute, IsOffAfterAReset) {
  Engine::Reset();
  SetAudioMuted(true);
  EXPECT_TRUE(AudioMuted());
  Engine::Reset();
  EXPECT_FALSE(AudioMuted());
}

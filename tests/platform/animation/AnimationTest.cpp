/*
 * Drives the animator, the controller reader and the baked clip player one frame at a time and
 * checks where each clip stands after a known number of frames. The state machine tests share one
 * unit whose controller is built in code. They set parameters or call Play, run frames, then read
 * the state, its normalized time and the events heard on the same object. The reader tests pass
 * JSON in and look at the resulting data and the logged errors. The baked clip tests address clips
 * by their position in a list instead of by state name.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/animation/AnimationEventListener.h"
#include "platform/animation/Animator.h"
#include "platform/animation/BakedClipPlayer.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Hears the animator's events as "<frame>:<function>".
class EventLog : public Component, public AnimationEventListener {
 public:
  std::vector<std::string> heard;
  // Runs after the event has been recorded, so an event whose handler changes the state still
  // appears in the log.
  std::function<void(std::string_view)> then;
  void OnAnimationEvent(std::string_view functionName) override {
    heard.push_back(std::to_string(Time::frameCount()) + ":" + std::string(functionName));
    if (then) then(functionName);
  }
};

// A unit's machine. Frames are 16,667 µs of game time, so a clip time t is first reached in
// frame ceil(t / 0.016667) after entering (entered before frame 1, advanced from frame 1 on).
AnimatorController UnitController() {
  // The parameters list stays empty. A later test still expects "IsDead" to be known as a bool, so
  // a parameter's kind has to follow from the conditions that use it.
  AnimatorController c;
  c.defaultState = "Idle";
  // Name, length in seconds, loop, speed, events. "Hit" and "Swing" share 0.2 s on purpose: their
  // order, and what happens between two events due at one moment, can then be tested.
  c.states = {
      {"Idle", 0.5f, true, 1.0f, {{0.1f, "Step"}}},
      {"Attack", 0.5f, false, 1.0f, {{0.2f, "Hit"}, {0.2f, "Swing"}}},
      {"Dead", 1.0f, false, 1.0f, {}},
      {"Run", 0.5f, true, 1.0f, {}},
  };
  // Attack has no condition for its way back, only an exit time in normalized time, so 1.0 means
  // the end of its 0.5 s clip. Run and Dead have no way out of their own; tests leave them with
  // Play.
  c.transitions = {
      {"any", "Dead", {{"IsDead", AnimatorConditionMode::True}}},
      {"Idle", "Attack", {{"Attack", AnimatorConditionMode::Trigger}}},
      {"Attack", "Idle", {}, 1.0f},
      {"Idle",
       "Run",
       {{"Speed", AnimatorConditionMode::Greater, 0.5f}, {"Gait", AnimatorConditionMode::Equals, 2}}},
  };
  return c;
}

class AnimationStateMachine : public EngineTest {
 protected:
  Animator* animator = nullptr;
  EventLog* events = nullptr;
  void SetUp() override {
    // The base resets the engine, so it has to run before the object is made. The log sits on the
    // animator's own object because events go to listeners there.
    EngineTest::SetUp();
    GameObject* unit = CreateGameObject("Orc");
    animator = unit->AddComponent<Animator>();
    animator->SetController(std::make_shared<const AnimatorController>(UnitController()));
    events = unit->AddComponent<EventLog>();
  }
};

}  // namespace

TEST_F(AnimationStateMachine, StartsInTheDefaultStateAndReportsIt) {
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FALSE(animator->IsInState("Attack"));
  EXPECT_EQ(animator->GetNormalizedTime(), 0.0f);
}

// Covers the life of a trigger: used up when its transition is taken, kept while no transition of
// the current state wants it, and dropped by ResetTrigger. The second run of 40 frames in Idle
// would end in Attack if setting the trigger twice had stored it twice.
TEST_F(AnimationStateMachine, ATriggerIsConsumedByTheOneTransitionThatUsesIt) {
  Frames(1);
  animator->SetTrigger("Attack");
  animator->SetTrigger("Attack");  // set twice, still one transition
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Attack"));
  Frames(40);  // the attack clip ends and its exit time returns to Idle
  EXPECT_TRUE(animator->IsInState("Idle"));
  Frames(40);
  EXPECT_TRUE(animator->IsInState("Idle"));

  // A trigger that no transition of the current state uses waits until one does: set during
  // the attack, it sends the unit back into it the frame after the exit time returns to Idle.
  animator->Play("Attack");
  animator->SetTrigger("Attack");
  Frames(20);
  EXPECT_TRUE(animator->IsInState("Attack"));
  // That makes 32 frames since Play: 30 play the clip out, the 31st returns to Idle and the 32nd
  // takes the waiting trigger. A state entered in a frame is also advanced in it, hence one
  // frame's worth of time rather than 0.
  Frames(12);
  EXPECT_TRUE(animator->IsInState("Attack"));
  EXPECT_NEAR(animator->GetNormalizedTime(), 0.016667f / 0.5f, 1e-4f);  // entered again this frame

  // A reset trigger is gone.
  Frames(40);
  // The reset only proves something from Idle, the one state with a transition that uses the
  // trigger.
  ASSERT_TRUE(animator->IsInState("Idle"));
  animator->SetTrigger("Attack");
  animator->ResetTrigger("Attack");
  Frames(5);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimationStateMachine, ExitTimeWaitsForTheEndOfTheClip) {
  animator->Play("Attack");
  Frames(30);  // 30 frames reach 0.50001 s: normalized 1, the clip holds there
  EXPECT_TRUE(animator->IsInState("Attack"));
  EXPECT_EQ(animator->GetNormalizedTime(), 1.0f);
  Frames(1);  // checked at the start of the next frame
  EXPECT_TRUE(animator->IsInState("Idle"));
}

// "IsDead" stays true, so the condition holds again in every frame. If the transition re-entered
// Dead each time, the clip would stand at one frame, 0.016667, instead of ten, 0.16667.
TEST_F(AnimationStateMachine, AnyStateTransitionWinsAndDoesNotRestartItsOwnTarget) {
  animator->SetBool("IsDead", true);
  animator->SetTrigger("Attack");  // the state's own transition also holds; "any" comes first
  Frames(10);
  EXPECT_TRUE(animator->IsInState("Dead"));
  EXPECT_NEAR(animator->GetNormalizedTime(), 10 * 0.016667f / 1.0f, 1e-4f);  // never re-entered
  EXPECT_TRUE(animator->GetBool("IsDead"));
}

TEST_F(AnimationStateMachine, NumberConditionsAllHaveToHold) {
  // The first pair fails on Speed, since Greater is strict and 0.5 is not above 0.5. The second
  // fails on Gait, and only the third meets both.
  const std::pair<float, int> cases[] = {{0.5f, 2}, {0.6f, 1}, {0.6f, 2}};
  const bool runs[] = {false, false, true};
  for (int i = 0; i < 3; ++i) {
    // Puts the unit back in Idle with a fresh clip, so that each case is judged from the state
    // that owns the transition.
    animator->Play("Idle");
    animator->SetFloat("Speed", cases[i].first);
    animator->SetInteger("Gait", cases[i].second);
    Frames(1);
    EXPECT_EQ(animator->IsInState("Run"), runs[i]) << i;
    EXPECT_EQ(animator->GetFloat("Speed"), cases[i].first);
    EXPECT_EQ(animator->GetInteger("Gait"), cases[i].second);
  }
}

TEST_F(AnimationStateMachine, EventsFireAtTheirTimeOncePerPass) {
  // The first pass reaches 0.1 s in frame 6 and the second reaches 0.6 s in frame 36. The third
  // would need 1.1 s, frame 66, which is past the end of this run.
  Frames(60);  // Idle loops every 0.5 s; "Step" at 0.1 s of each pass: frames 6, 36
  EXPECT_EQ(events->heard, (std::vector<std::string>{"6:Step", "36:Step"}));
  events->heard.clear();
  animator->Play("Attack");  // "Hit" then "Swing" at 0.2 s: frame 60 + 12
  Frames(20);
  EXPECT_EQ(events->heard, (std::vector<std::string>{"72:Hit", "72:Swing"}));
}

TEST_F(AnimationStateMachine, NoEventOfAStateFiresAfterItHasChanged) {
  animator->Play("Attack");
  Frames(6);
  animator->SetBool("IsDead", true);  // leaves Attack before 0.2 s
  Frames(30);
  EXPECT_TRUE(events->heard.empty());

  // A listener that changes the state stops the events still due at the same moment.
  animator->SetBool("IsDead", false);
  // "IsDead" has to be false by now, or the "any" transition would leave Attack in the next frame,
  // long before "Hit" is due in frame 48 (36 + 12).
  animator->Play("Attack");
  events->then = [&](std::string_view f) {
    if (f == "Hit") animator->Play("Dead");
  };
  Frames(30);
  EXPECT_EQ(events->heard, (std::vector<std::string>{"48:Hit"}));

  // Nor once a listener swaps the controller (the old one is freed during the event).
  events->heard.clear();
  animator->SetController(std::make_shared<const AnimatorController>(UnitController()));
  animator->Play("Attack");
  events->then = [&](std::string_view) { animator->SetController(std::make_shared<AnimatorController>()); };
  Frames(20);
  EXPECT_EQ(events->heard.size(), 1u);
  // An empty controller has no state to be in, so the name reads as empty rather than as the last
  // state of the old controller.
  EXPECT_EQ(animator->GetCurrentStateName(), "");
}

// Frame 6 brings Idle's "Step" at 0.1 s. Three listeners could hear it, but the disabled one on
// the same object and the one on a child object must not.
TEST_F(AnimationStateMachine, EventsGoOnlyToLiveEnabledListenersOnTheObject) {
  EventLog* disabled = animator->gameObject()->AddComponent<EventLog>();
  disabled->SetEnabled(false);
  EventLog* child = CreateGameObject("Weapon", animator->gameObject())->AddComponent<EventLog>();
  Frames(6);
  EXPECT_EQ(events->heard, (std::vector<std::string>{"6:Step"}));
  EXPECT_TRUE(disabled->heard.empty());
  EXPECT_TRUE(child->heard.empty());
}

TEST_F(AnimationStateMachine, PlayRestartsTheClipAndWarnsOfAnUnknownState) {
  animator->Play("Attack");
  Frames(15);
  EXPECT_NEAR(animator->GetNormalizedTime(), 15 * 0.016667f / 0.5f, 1e-4f);
  // Unlike a transition to the current state, Play restarts it, and at once: the time reads 0
  // before another frame runs. The restart falls after frame 15, so the second pair of events
  // comes in frame 15 + 12 = 27.
  animator->Play("Attack");
  EXPECT_EQ(animator->GetNormalizedTime(), 0.0f);
  Frames(12);  // the restarted clip fires its events again
  EXPECT_EQ(events->heard, (std::vector<std::string>{"12:Hit", "12:Swing", "27:Hit", "27:Swing"}));

  log::Capture capture;
  // The warning names both the state and the object, and the current state goes on.
  animator->Play("Roar");
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "'Roar'"));
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "'Orc'"));
  EXPECT_TRUE(animator->IsInState("Attack"));
}

// Three uses of the unknown name give one warning and the mistyped write gives the other, two in
// all. The refused write leaves "IsDead" false although 1.0 was passed.
TEST_F(AnimationStateMachine, UnknownAndMistypedParametersWarnOnceAndReadAsZero) {
  log::Capture capture;
  animator->SetBool("ShouldAttack", true);
  animator->SetBool("ShouldAttack", true);
  EXPECT_FALSE(animator->GetBool("ShouldAttack"));
  animator->SetFloat("IsDead", 1.0f);  // a bool
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "no parameter named 'ShouldAttack'"));
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "'IsDead' is a bool, not a float"));
  EXPECT_FALSE(animator->GetBool("IsDead"));
}

TEST_F(AnimationStateMachine, RunsOnGameTimeScaledByBothSpeeds) {
  Frames(1);
  // Play restarts the clip, so each call measures from 0. Dead lasts 1 s, which makes normalized
  // time equal to seconds: 6 frames give 0.1, or 0.2 at double speed.
  const auto advance = [&](int frames) {
    animator->Play("Dead");
    Frames(frames);
    return animator->GetNormalizedTime();
  };
  EXPECT_NEAR(advance(6), 0.1f, 1e-4f);
  animator->speed = 2.0f;
  EXPECT_NEAR(advance(6), 0.2f, 1e-4f);
  Time::SetTimeScale(0.0f);
  EXPECT_EQ(advance(6), 0.0f);
  // Game time has to run again here, so that the 0 measured next comes from the disabled animator
  // alone.
  Time::SetTimeScale(1.0f);
  animator->SetEnabled(false);
  EXPECT_EQ(advance(6), 0.0f);
  EXPECT_TRUE(animator->IsInState("Dead"));  // kept while disabled
}

// In a looping state normalized time keeps counting past 1: 0.25 s of a 0.1 s clip is 2.5. An
// event at time 0 fires in the first frame that advances the clip, not on entry, and one at the
// full length still belongs to the pass that is ending.
TEST_F(AnimationStateMachine, ALoopingStateCountsItsPasses) {
  auto fast = std::make_shared<AnimatorController>();
  fast->states = {{"Spin", 0.1f, true, 1.0f, {{0.0f, "Start"}, {0.1f, "End"}}}};
  animator->SetController(fast);
  Frames(15);  // 0.25 s: passes at 0.1 and 0.2
  EXPECT_NEAR(animator->GetNormalizedTime(), 2.5f, 1e-3f);
  // Each pass fires its start and its end once, the end of one pass and the start of the next
  // in the same frame.
  EXPECT_EQ(events->heard, (std::vector<std::string>{"1:Start", "6:End", "6:Start", "12:End", "12:Start"}));
}

TEST(AnimationControllerJson, ReadsStatesEventsParametersAndTransitions) {
  const auto json = nlohmann::json::parse(R"({
    "defaultState": "Walk",
    "parameters": [{"name": "Speed", "type": "float", "default": 1.5}, {"name": "IsDead", "type": "bool", "default": true}],
    "states": [
      {"name": "Idle", "length": 2},
      {"name": "Walk", "length": 1.2, "loop": true, "speed": 0.5, "events": [{"time": 0.4, "function": "Step"}]}
    ],
    "transitions": [
      {"from": "any", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "value": 0.1}], "toSelf": true},
      {"from": "Idle", "to": "Walk", "exitTime": 0.75}
    ]
  })");
  log::Capture capture;
  const AnimatorController c = AnimatorController::FromJson(json, "assets/orc.json");
  // A well-formed file must log nothing, even where optional fields such as "loop" or "exitTime"
  // are left out.
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(c.defaultState, "Walk");
  ASSERT_EQ(c.states.size(), 2u);
  const AnimatorState* walk = c.FindState("Walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->length, 1.2f);
  EXPECT_TRUE(walk->loop);
  EXPECT_EQ(walk->speed, 0.5f);
  ASSERT_EQ(walk->events.size(), 1u);
  EXPECT_EQ(walk->events[0].functionName, "Step");
  EXPECT_FALSE(c.FindState("Idle")->loop);
  ASSERT_EQ(c.parameters.size(), 2u);
  EXPECT_EQ(c.parameters[0].type, AnimatorParameterType::Float);
  EXPECT_EQ(c.parameters[0].defaultValue, 1.5f);
  // Defaults are stored as floats whatever the parameter's type, so the bool true is read as 1.
  EXPECT_EQ(c.parameters[1].defaultValue, 1.0f);
  ASSERT_EQ(c.transitions.size(), 2u);
  EXPECT_EQ(c.transitions[0].conditions[0].mode, AnimatorConditionMode::Less);
  EXPECT_TRUE(c.transitions[0].toSelf);
  EXPECT_FALSE(c.transitions[0].exitTime.has_value());
  EXPECT_EQ(c.transitions[1].exitTime, 0.75f);
}

// Each of the seven faults gives one error that names its place. A bad length is replaced by 1 and
// its state kept, while a repeated or missing name drops the state. One unreadable condition drops
// its whole transition; without that condition it would lead from any state to Idle unchecked.
TEST(AnimationControllerJson, FaultsAreLoggedWithTheirPlaceAndLeftOut) {
  const auto json = nlohmann::json::parse(R"({
    "defaultState": "Fly",
    "parameters": [{"name": "X", "type": "colour"}],
    "states": [{"name": "Idle", "length": 0}, {"name": "Idle"}, {"length": 1}],
    "transitions": [
      {"from": "Idle", "to": "Nowhere"},
      {"from": "any", "to": "Idle", "conditions": [{"parameter": "IsDead", "mode": "maybe"}]}
    ]
  })");
  log::Capture capture;
  const AnimatorController c = AnimatorController::FromJson(json, "assets/orc.json");
  EXPECT_EQ(capture.Count(log::Level::Error), 7);
  for (const char* fragment :
       {"parameters[0]", "states[0]: field \"length\" should be above 0", "states[1]", "states[2]",
        "\"defaultState\" names no state (\"Fly\")", "transitions[0]", "transitions[1].conditions[0]"})
    EXPECT_TRUE(capture.Contains(log::Level::Error, fragment)) << fragment;
  ASSERT_EQ(c.states.size(), 1u);
  EXPECT_EQ(c.states[0].length, 1.0f);
  EXPECT_TRUE(c.parameters.empty());
  EXPECT_TRUE(c.transitions.empty());
  EXPECT_TRUE(c.defaultState.empty());
}

namespace {

// Gives a player three clips read from JSON. Their order matters, because the tests refer to them
// by index: 0 Walk, 1 Die, 2 Attack.
class AnimationBakedClips : public EngineTest {
 protected:
  BakedClipPlayer* player = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    player = CreateGameObject("Goblin")->AddComponent<BakedClipPlayer>();
    const auto json = nlohmann::json::parse(R"([
      {"name": "Walk", "length": 0.5, "loop": true},
      {"name": "Die", "length": 1.6},
      {"name": "Attack", "length": 0.8}
    ])");
    player->SetClips(BakedClipPlayer::ClipsFromJson(json, "assets/goblin.json"));
  }
};

}  // namespace

TEST_F(AnimationBakedClips, ClipLengthsComeFromContent) {
  EXPECT_EQ(player->ClipCount(), 3);
  EXPECT_EQ(player->ClipLength(1), 1.6f);
  EXPECT_EQ(player->ClipLength(2) * 0.5f, 0.4f);  // a soldier's blow lands half-way through its attack
  log::Capture capture;
  // An index past the end or below zero gives a length of 0 and a warning, so callers must be
  // ready for 0.
  EXPECT_EQ(player->ClipLength(3), 0.0f);
  EXPECT_EQ(player->ClipLength(-1), 0.0f);
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);
}

// Clips are played by index, so an entry that cannot be read still takes up its slot. If the 7
// were dropped, "Die" would move from 1 to 0. Its negative length falls back to 1.
TEST_F(AnimationBakedClips, BadClipEntriesKeepTheirPlace) {
  log::Capture capture;
  const auto clips =
      BakedClipPlayer::ClipsFromJson(nlohmann::json::parse(R"([7, {"name": "Die", "length": -1}])"), "clips");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[1].name, "Die");
  EXPECT_EQ(clips[1].length, 1.0f);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "clips[0]"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "clips[1]: field \"length\""));
}

// Play on the clip already running changes nothing unless the second argument forces a restart,
// but a clip that has ended starts again without it. 15 frames are 0.25 s, half of Walk; 96 frames
// are 1.600032 s, just enough to finish the 1.6 s Die.
TEST_F(AnimationBakedClips, PlaysByIndexOnGameTime) {
  EXPECT_EQ(player->CurrentClip(), 0);  // the first clip starts with the clips
  Frames(15);
  EXPECT_NEAR(player->NormalizedTime(), 0.5f, 1e-4f);
  player->Play(0);  // already playing: goes on
  EXPECT_NEAR(player->NormalizedTime(), 0.5f, 1e-4f);
  player->Play(0, true);
  EXPECT_EQ(player->NormalizedTime(), 0.0f);

  player->Play(1);
  EXPECT_EQ(player->CurrentClip(), 1);
  Frames(96);  // 1.6 s: the death clip ends and holds
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->NormalizedTime(), 1.0f);
  player->Play(1);  // an ended clip starts again
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->NormalizedTime(), 0.0f);

  log::Capture capture;
  player->Play(5);
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "no clip 5"));
  EXPECT_EQ(player->CurrentClip(), 1);
}

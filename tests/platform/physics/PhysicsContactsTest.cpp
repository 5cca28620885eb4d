/*
 * Drives small scenes of colliders through the engine frame by frame and checks which contact
 * callbacks reach which objects, in what order and at which step. Recorder components append each
 * callback as text to the shared g_log; a test changes the scene, runs frames, then takes the log,
 * which also empties it, and compares the text. Entries left untaken would run into those of the
 * next phase. A time scale of zero gives frames without steps, which tells what a step sends from
 * what the end of a frame sends.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

using namespace eng;
using physics_test::g_log;
using physics_test::Gate;
using physics_test::Log;
using physics_test::Make;
using physics_test::Mover;
using physics_test::Recorder;
using physics_test::TakeLog;

namespace {

class PhysicsContacts : public physics_test::PhysicsTest {};

class EnemyTag : public Component {};

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// With a gate half size of 1 and a mover radius of 0.5 the two touch up to 1.5 apart. The
// positions go up by 0.5 and pass 1.25 and 1.75 but not 1.5 itself, so no result hangs on how an
// exact touch counts.
TEST_F(PhysicsContacts, MoverWrittenEachFrameEntersOnceStaysOnLaterStepsAndExitsOnce) {
  Gate("Gate", {0, 0, 0}, {2, 2, 2});  // touches the mover while |x| <= 1.5
  SphereCollider* mover = Mover("Mover", {0, 0, 0});
  std::vector<Log> frames;
  for (int k = 0; k <= 12; ++k) {
    mover->transform().localPosition.x = -3.25f + 0.5f * static_cast<float>(k);  // a gameplay write
    Frames(1);
    frames.push_back(TakeLog());
  }
  const Log none;
  const Log enter{"Gate.Enter(Mover)", "Mover.Enter(Gate)"};
  const Log stay{"Gate.Stay(Mover)", "Mover.Stay(Gate)"};
  const Log exit{"Gate.Exit(Mover)", "Mover.Exit(Gate)"};
  // x = -1.25 is the first step inside, 1.25 the last.
  EXPECT_EQ(frames, (std::vector<Log>{none, none, none, none, enter, stay, stay, stay, stay, stay, exit, none,
                                      none}));
}

// Works out the expected event of each frame from the position before that frame, then compares
// the whole run at once. The tween lasts 60 of the 80 frames, so the rest after its end is covered
// too.
TEST_F(PhysicsContacts, MoverDrivenByATweenEntersStaysAndExitsAsItsStepsSeeIt) {
  Gate("Gate", {0, 0, 0}, {2, 2, 2});
  SphereCollider* mover = Mover("Mover", {-3.25f, 0, 0});
  Tweens::Move(mover->transform(), {3.25f, 0, 0}, 1.0f).SetEase(Ease::Linear);
  const Log enter{"Gate.Enter(Mover)", "Mover.Enter(Gate)"};
  const Log stay{"Gate.Stay(Mover)", "Mover.Stay(Gate)"};
  const Log exit{"Gate.Exit(Mover)", "Mover.Exit(Gate)"};
  std::vector<Log> heard;
  std::vector<Log> expected;
  bool wasInside = false;
  int touchingSteps = 0;
  for (int frame = 0; frame < 80; ++frame) {
    // The step runs before the tween phase, so it sees where the last frame's tween left it.
    const bool inside = std::fabs(mover->transform().position().x) <= 1.5f;
    Frames(1);
    heard.push_back(TakeLog());
    expected.push_back(inside ? (wasInside ? stay : enter) : (wasInside ? exit : Log{}));
    touchingSteps += inside ? 1 : 0;
    wasInside = inside;
  }
  // The touching stretch is 3 of 6.5 units, about 27 steps. The bound keeps the test from passing
  // on a mover that hardly met the gate, where both lists would be nearly empty.
  EXPECT_GT(touchingSteps, 20);
  EXPECT_EQ(heard, expected);
}

// A step tests the poses it finds and doesn't sweep between them. The mover is seen at -3.25 and
// then at 3.25, both beyond the 1.5 where it would touch, so the gate in between hears nothing.
TEST_F(PhysicsContacts, MoverTeleportedAcrossATriggerWithinOneStepNeverEnters) {
  Gate("Gate", {0, 0, 0}, {2, 2, 2});
  SphereCollider* mover = Mover("Mover", {-3.25f, 0, 0});
  Frames(1);
  mover->transform().SetPosition({3.25f, 0, 0});
  Frames(3);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(PhysicsContacts, StepsFollowTheFixedStepSetAtRunTime) {
  Gate("Gate", {0, 0, 0}, {2, 2, 2});
  Mover("Mover", {0, 0, 0});
  Time::SetFixedDeltaTime(1.0f / 120.0f);  // two steps in each 1/60 s frame
  Frames(1);
  EXPECT_EQ(TakeLog(),
            (Log{"Gate.Enter(Mover)", "Mover.Enter(Gate)", "Gate.Stay(Mover)", "Mover.Stay(Gate)"}));
  Time::SetTimeScale(0.0f);  // no steps at all
  Frames(2);
  EXPECT_EQ(TakeLog(), Log{});
}

// One way to end a running contact. act runs between two frames on the touching pair, and heard is
// the exact log of the step after it.
struct LeaveCase {
  const char* name;
  std::function<void(GameObject* gate, GameObject* mover)> act;
  Log heard;  // at the next step
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsLeaving : public physics_test::PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Starts from a contact already entered, with its log taken. The three reads that follow show that
// act itself sends nothing, that the next step sends the exits, and that later steps send no more.
TEST_P(PhysicsLeaving, SendsOneExitAtTheNextStep) {
  GameObject* gate = Gate("Gate", {0, 0, 0}, {2, 2, 2})->gameObject();
  GameObject* mover = Mover("Mover", {0, 0, 0})->gameObject();
  Frames(1);
  ASSERT_EQ(TakeLog(), (Log{"Gate.Enter(Mover)", "Mover.Enter(Gate)"}));
  GetParam().act(gate, mover);
  EXPECT_EQ(TakeLog(), Log{}) << "nothing before the step";
  Frames(1);
  EXPECT_EQ(TakeLog(), GetParam().heard);
  Frames(3);
  EXPECT_EQ(TakeLog(), Log{}) << "exactly one exit";
  EXPECT_EQ(Physics::TouchingPairCount(), 0u);
}

// Who hears the exit depends on what is left. Disabling the collider, removing the body or
// clearing the trigger leaves both objects active, so both sides hear it. A deactivated object
// hears nothing itself but is still named without :gone. When a collider is destroyed, alone or
// with its object, only the other side hears, even in ColliderDestroyed, where the mover's object
// lives on.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsLeaving,
    ::testing::Values(
        LeaveCase{"ColliderDisabled",
                  [](GameObject*, GameObject* m) { m->GetComponent<SphereCollider>()->SetEnabled(false); },
                  {"Gate.Exit(Mover)", "Mover.Exit(Gate)"}},
        LeaveCase{"ObjectDeactivated",
                  [](GameObject*, GameObject* m) { m->SetActive(false); },
                  {"Gate.Exit(Mover)"}},
        LeaveCase{
            "ObjectDestroyed", [](GameObject*, GameObject* m) { Destroy(m); }, {"Gate.Exit(Mover:gone)"}},
        LeaveCase{"ColliderDestroyed",
                  [](GameObject*, GameObject* m) { Destroy(m->GetComponent<SphereCollider>()); },
                  {"Gate.Exit(Mover:gone)"}},
        LeaveCase{"TriggerSideDestroyed",
                  [](GameObject* g, GameObject*) { Destroy(g); },
                  {"Mover.Exit(Gate:gone)"}},
        LeaveCase{"RigidbodyRemoved",
                  [](GameObject*, GameObject* m) { Destroy(m->GetComponent<Rigidbody>()); },
                  {"Gate.Exit(Mover)", "Mover.Exit(Gate)"}},
        LeaveCase{"TriggerCleared",
                  [](GameObject* g, GameObject*) { g->GetComponent<BoxCollider>()->isTrigger = false; },
                  {"Gate.Exit(Mover)", "Mover.Exit(Gate)"}}),
    CaseName<LeaveCase>);

// Destroy leaves the memory in place until the end of the frame. With no step in that frame the
// exit has to go out before the memory does, since the gate's Recorder reads the dead collider's
// object name.
TEST_F(PhysicsContacts, ColliderDestroyedWithNoStepBeforeItsMemoryGoesExitsAtTheEndOfThatFrame) {
  Gate("Gate", {0, 0, 0}, {2, 2, 2});
  GameObject* mover = Mover("Mover", {0, 0, 0})->gameObject();
  Frames(1);
  TakeLog();
  Time::SetTimeScale(0.0f);  // the next frame runs no step but frees the mover
  Destroy(mover);
  Frames(1);
  EXPECT_EQ(TakeLog(), Log{"Gate.Exit(Mover:gone)"});
  Time::SetTimeScale(1.0f);
  Frames(2);
  EXPECT_EQ(TakeLog(), Log{});
}

// In the first step the gate's Recorder, added before Wall, logs the mover before Wall destroys
// it, so that entry carries no :gone. The mover's own Recorder is then skipped. The second step of
// the same frame sends the exit, and the next frame's two steps log only their marks.
TEST_F(PhysicsContacts, ColliderDestroyedByAListenerExitsOnceAtTheNextStep) {
  // The gate destroys whatever enters it, as a castle wall would.
  class Wall : public Component, public ContactListener {
   public:
    void OnTriggerEnter(Collider* other) override { Destroy(other->gameObject()); }
  };
  class StepMark : public Component {
   public:
    void FixedUpdate() override { g_log.push_back("step"); }
  };
  Time::SetFixedDeltaTime(1.0f / 120.0f);  // two steps in the frame the mover is destroyed
  CreateGameObject("Steps")->AddComponent<StepMark>();
  Gate("Gate", {0, 0, 0}, {2, 2, 2})->gameObject()->AddComponent<Wall>();
  Mover("Mover", {0, 0, 0});
  Frames(2);
  EXPECT_EQ(TakeLog(), (Log{"step", "Gate.Enter(Mover)", "step", "Gate.Exit(Mover:gone)", "step", "step"}))
      << "a destroyed object's listeners hear nothing";
}

// The hitbox stands at 0.5 + 0.25 = 0.75 in the world, inside the wall's reach of 1. It has no
// body of its own; the one on its parent makes the pair qualify, so the parent hears the contact
// too, after the hitbox.
TEST_F(PhysicsContacts, BodyOnAParentHearsItsChildCollidersContactsAndFindInParentsReachesIt) {
  BoxCollider* wall = Gate("Wall", {0, 0, 0}, {2, 2, 2});
  wall->isTrigger = false;
  GameObject* enemy = Make("Enemy", {0.5f, 0, 0});
  enemy->AddComponent<Rigidbody>()->isKinematic = true;
  EnemyTag* tag = enemy->AddComponent<EnemyTag>();
  GameObject* hitbox = Make("Hitbox", {0.25f, 0, 0}, true, enemy);
  hitbox->AddComponent<SphereCollider>()->isTrigger = true;

  class Probe : public Component, public ContactListener {
   public:
    EnemyTag* found = nullptr;
    Recorder* nearest = nullptr;
    void OnTriggerEnter(Collider* other) override {
      found = FindInParents<EnemyTag>(other);
      nearest = FindInParents<Recorder>(other);
    }
  };
  Probe* probe = wall->gameObject()->AddComponent<Probe>();
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"Wall.Enter(Hitbox)", "Hitbox.Enter(Wall)", "Enemy.Enter(Wall)"}));
  EXPECT_EQ(probe->found, tag);
  // Enemy carries a Recorder too, so the search has two to choose from and must stop at the first
  // on its way up.
  EXPECT_EQ(probe->nearest, hitbox->GetComponent<Recorder>()) << "its own object comes first";
  EXPECT_EQ(FindInParents<EnemyTag>(wall), nullptr);
  EXPECT_EQ(hitbox->GetComponent<SphereCollider>()->attachedRigidbody(), enemy->GetComponent<Rigidbody>());
}

struct PairCase {
  const char* name;
  bool aTrigger;
  int aBody;  // 0 none, 1 kinematic, 2 dynamic without gravity
  bool bTrigger;
  int bBody;
  bool touches;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsPairs : public physics_test::PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The spheres stand 0.5 apart in each case, so only flags and bodies decide the outcome. A
// touching pair is heard twice, once from each side; a body on the collider's own object adds no
// third call.
TEST_P(PhysicsPairs, QualifyWhenOneIsATriggerAndOneHasABody) {
  const PairCase& c = GetParam();
  Physics::groundEnabled = false;  // the dynamic bodies stay where they are
  auto make = [](const char* name, bool trigger, int body, float x) {
    GameObject* go = Make(name, {x, 0, 0});
    if (body) {
      auto* rb = go->AddComponent<Rigidbody>();
      rb->isKinematic = body == 1;
      rb->useGravity = false;
    }
    go->AddComponent<SphereCollider>()->isTrigger = trigger;
  };
  make("A", c.aTrigger, c.aBody, 0.0f);
  make("B", c.bTrigger, c.bBody, 0.5f);
  Frames(1);
  EXPECT_EQ(Physics::TouchingPairCount(), c.touches ? 1u : 0u);
  EXPECT_EQ(TakeLog().size(), c.touches ? 2u : 0u);
}

// The first two cases have a trigger but no body, the last has two bodies but no trigger; those
// between have both and touch. One body is enough, on either the trigger or the solid side.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsPairs,
                         ::testing::Values(PairCase{"StaticTriggerStaticSolid", true, 0, false, 0, false},
                                           PairCase{"StaticTriggers", true, 0, true, 0, false},
                                           PairCase{"KinematicTriggerStaticSolid", true, 1, false, 0, true},
                                           PairCase{"KinematicSolidStaticTrigger", false, 1, true, 0, true},
                                           PairCase{"TriggerVersusTrigger", true, 1, true, 1, true},
                                           PairCase{"DynamicTriggerStaticSolid", true, 2, false, 0, true},
                                           PairCase{"SolidBodies", false, 2, false, 1, false}),
                         CaseName<PairCase>);

// Sphere and box sit on the body's own object and the arm's sphere on a child, so all three belong
// to one body. The trigger's pairs would qualify if it weren't for that shared body.
TEST_F(PhysicsContacts, CollidersOfOneBodyNeverPairWithEachOther) {
  GameObject* body = Make("Body", {0, 0, 0});
  body->AddComponent<Rigidbody>()->isKinematic = true;
  body->AddComponent<SphereCollider>()->isTrigger = true;
  body->AddComponent<BoxCollider>();
  Make("Arm", {0.2f, 0, 0}, true, body)->AddComponent<SphereCollider>();
  Frames(2);
  EXPECT_EQ(TakeLog(), Log{});
}

// Makes an empty shape in four ways: a zero scale, a zero radius, a box with one zero side, and a
// zero scale on the parent. All stand inside the gate and have bodies, so they would enter it if
// an empty shape could touch.
TEST_F(PhysicsContacts, ZeroSizeCollidersTouchNothingAndLeaveOthersWorking) {
  Gate("Gate", {0, 0, 0}, {2, 2, 2});
  SphereCollider* flat = Mover("Flat", {0, 0, 0});
  flat->transform().localScale = glm::vec3(0.0f);
  Mover("Point", {0, 0, 0}, 0.0f);
  GameObject* nobox = Make("NoBox", {0, 0, 0});
  nobox->AddComponent<Rigidbody>()->isKinematic = true;
  nobox->AddComponent<BoxCollider>()->size = {1, 0, 1};
  GameObject* parent = Make("Shrunk", {0, 0, 0}, false);
  parent->transform().localScale = glm::vec3(0.0f);
  GameObject* child = Make("Child", {0, 0, 0}, true, parent);
  child->AddComponent<Rigidbody>()->isKinematic = true;
  child->AddComponent<CapsuleCollider>()->isTrigger = true;
  Mover("Real", {0, 0, 0});

  Frames(2);
  EXPECT_EQ(TakeLog(), (Log{"Gate.Enter(Real)", "Real.Enter(Gate)", "Gate.Stay(Real)", "Real.Stay(Gate)"}));
  const Bounds b = flat->bounds();
  EXPECT_EQ(b.min, glm::vec3(0.0f));
  EXPECT_EQ(b.max, glm::vec3(0.0f));
  const auto found = Physics::OverlapSphere({0, 0, 0}, 5.0f);
  EXPECT_EQ(found.size(), 2u) << "only the gate and the real mover";
  RaycastHit hit;
  // The ray comes down with triggers left out, so the gate's top at y = 1 is passed over and the
  // first solid with any volume is Real.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, Physics::kAllLayers, false));
  EXPECT_EQ(hit.collider->gameObject()->name, "Real");
}

TEST_F(PhysicsContacts, TheGridFindsExactlyThePairsATestOfEveryPairFinds) {
  // Mixed sizes, wide zones that skip the grid, bodies on parents, negative coordinates.
  std::uint32_t seed = 7u;
  // A linear generator with wrapping unsigned arithmetic and a fixed seed, so each run builds the
  // same scene. The top 24 bits fit a float exactly; divided by 2^24 they give a fraction from 0
  // up to but not including 1.
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  std::vector<Collider*> all;
  for (int i = 0; i < 300; ++i) {
    // append, not "C" + to_string(i): GCC 12 at -O3 warns a false -Wrestrict on that form.
    GameObject* go =
        Make(std::string("C").append(std::to_string(i)), {next(-30, 30), next(-2, 2), next(-30, 30)});
    if (i % 3 == 0) go->AddComponent<Rigidbody>()->isKinematic = true;
    // Each index divisible by 7 puts its collider on a child K. For i = 21 the parent C21 has the
    // body and K21 the collider, so both objects hear; for i = 7 there is no body.
    if (i % 7 == 0) go = Make(std::string("K").append(std::to_string(i)), {next(-1, 1), 0, 0}, true, go);
    Collider* c = nullptr;
    // The wide spheres need a multiple of both 4 and 50, so they are i = 0, 100 and 200; the wide
    // boxes are i = 1 and 181. Boxes have odd i and end up solid, while spheres have even i and
    // end up triggers.
    switch (i % 4) {
      case 0:
        c = go->AddComponent<SphereCollider>();
        static_cast<SphereCollider*>(c)->radius = i % 50 == 0 ? 20.0f : next(0.1f, 1.5f);
        break;
      case 1:
        c = go->AddComponent<BoxCollider>();
        static_cast<BoxCollider*>(c)->size = {next(0.2f, 3), next(0.2f, 3),
                                              i % 45 == 1 ? 60.0f : next(0.2f, 3)};
        go->transform().localRotation = Transform::FromEuler({0, next(0, 90), 0});
        break;
      default:
        c = go->AddComponent<CapsuleCollider>();
        static_cast<CapsuleCollider*>(c)->height = next(0.5f, 4);
        static_cast<CapsuleCollider*>(c)->direction = CapsuleCollider::Direction::Z;
        break;
    }
    c->isTrigger = i % 2 == 0;
    all.push_back(c);
  }
  // Builds the answer without the grid, before the frame runs. The bodies are all kinematic and
  // nothing else moves the objects, so the shapes read here are the ones the step tests.
  Log expected;
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      Collider* a = all[i];
      Collider* b = all[j];
      if (!(a->isTrigger || b->isTrigger) || !(a->attachedRigidbody() || b->attachedRigidbody())) continue;
      // Two colliders without bodies have already been dropped, so equal pointers here mean one
      // shared body, not two nulls.
      if (a->attachedRigidbody() == b->attachedRigidbody()) continue;
      if (!Overlaps(a->WorldShape(), b->WorldShape())) continue;
      for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
        expected.push_back(self->gameObject()->name + ".Enter(" + other->gameObject()->name + ")");
        GameObject* bodyObject =
            self->attachedRigidbody() ? self->attachedRigidbody()->gameObject() : nullptr;
        if (bodyObject && bodyObject != self->gameObject())
          expected.push_back(bodyObject->name + ".Enter(" + other->gameObject()->name + ")");
      }
    }
  Frames(1);
  Log heard = TakeLog();
  // Sorting leaves the order out of the comparison but keeps duplicates, so a pair reported twice
  // still fails.
  std::sort(heard.begin(), heard.end());
  std::sort(expected.begin(), expected.end());
  ASSERT_GT(expected.size(), 100u);
  EXPECT_EQ(heard, expected);
}

// West spans x from -2 to 0 and East from 0 to 2. A touches West, D touches East, and B and C at x
// = 0 touch both, which makes 1 + 2 + 2 + 1 = 6 pairs. The movers are solid and make none among
// themselves.
TEST_F(PhysicsContacts, DestroyedCollidersTakeOnlyTheirOwnPairsAndTheRestCarryOn) {
  // Two gates, each touched by three movers; the middle movers touch both.
  Gate("West", {-1, 0, 0}, {2, 2, 2});
  Gate("East", {1, 0, 0}, {2, 2, 2});
  GameObject* a = Mover("A", {-1.5f, 0, 0})->gameObject();
  GameObject* b = Mover("B", {0, 0, 0})->gameObject();
  Mover("C", {0, 0, 0.5f});
  GameObject* d = Mover("D", {1.5f, 0, 0})->gameObject();
  Frames(1);
  TakeLog();
  ASSERT_EQ(Physics::TouchingPairCount(), 6u);
  Time::SetTimeScale(0.0f);  // no step: the exits come as the memory goes
  Destroy(b);
  Destroy(d);
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"West.Exit(B:gone)", "East.Exit(B:gone)", "East.Exit(D:gone)"}));
  EXPECT_EQ(Physics::TouchingPairCount(), 3u);
  Time::SetTimeScale(1.0f);
  Frames(1);
  // The surviving pairs go on with stays; an enter here would mean they had been dropped and found
  // again.
  EXPECT_EQ(TakeLog(), (Log{"West.Stay(A)", "A.Stay(West)", "West.Stay(C)", "C.Stay(West)", "East.Stay(C)",
                            "C.Stay(East)"}));
  a->transform().localPosition = {-10, 0, 0};
  Destroy(a);
  Frames(1);
  EXPECT_EQ(TakeLog(),
            (Log{"West.Exit(A:gone)", "West.Stay(C)", "C.Stay(West)", "East.Stay(C)", "C.Stay(East)"}))
      << "a collider destroyed before the step exits at the step";
  EXPECT_EQ(Physics::TouchingPairCount(), 2u);
}

TEST_F(PhysicsContacts, AColliderWhosePartnerWasDestroyedKeepsNoStaleChainIntoLaterPairs) {
  // West loses its only partner between steps; its chain must not lead into East's later pairs,
  // or destroying West would take them (and, had West paired again, could chain into itself).
  GameObject* west = Gate("West", {-10, 0, 0}, {2, 2, 2})->gameObject();
  GameObject* a = Mover("A", {-10, 0, 0})->gameObject();
  Gate("East", {10, 0, 0}, {2, 2, 2});
  Mover("B", {10, 0, 0});
  Frames(1);
  TakeLog();
  Time::SetTimeScale(0.0f);
  Destroy(a);
  Frames(1);
  EXPECT_EQ(TakeLog(), Log{"West.Exit(A:gone)"});
  Time::SetTimeScale(1.0f);
  // This step renews East's pair after West's partner has gone, the state in which a leftover link
  // would do its harm.
  Frames(1);
  TakeLog();
  Destroy(west);
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"East.Stay(B)", "B.Stay(East)"}));
  EXPECT_EQ(Physics::TouchingPairCount(), 1u);
}

// Throws from every contact callback; a Recorder added after it still hears each one.
class Thrower : public Component, public ContactListener {
 public:
  void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
  void OnTriggerStay(Collider*) override { throw std::runtime_error("stay"); }
  void OnTriggerExit(Collider*) override { throw std::runtime_error("exit"); }
  void OnCollisionEnter(const Collision&) override { throw std::runtime_error("thud"); }
};

// Thrower is added before Recorder on the same object, so the Recorder hears only if the exception
// is caught around each single callback and not around the object or the whole step.
TEST_F(PhysicsContacts, AThrowingCallbackIsLoggedAndSkippedAndEveryOtherCallbackRuns) {
  log::Capture capture;
  const std::string thrower = TypeName(typeid(Thrower));
  GameObject* arrow = Make("Arrow", {0, 0, 0}, false);
  arrow->AddComponent<Thrower>();
  arrow->AddComponent<Recorder>();
  arrow->AddComponent<Rigidbody>()->isKinematic = true;
  arrow->AddComponent<SphereCollider>()->isTrigger = true;
  Gate("Target", {0, 0, 0}, {2, 2, 2});
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"Arrow.Enter(Target)", "Target.Enter(Arrow)"}));
  EXPECT_TRUE(
      capture.Contains(log::Level::Error, "OnTriggerEnter of " + thrower + " on \"Arrow\" failed: boom"));
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"Arrow.Stay(Target)", "Target.Stay(Arrow)"}));
  EXPECT_TRUE(
      capture.Contains(log::Level::Error, "OnTriggerStay of " + thrower + " on \"Arrow\" failed: stay"));
  arrow->transform().localPosition = {10, 0, 0};
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"Arrow.Exit(Target)", "Target.Exit(Arrow)"}));
  EXPECT_TRUE(
      capture.Contains(log::Level::Error, "OnTriggerExit of " + thrower + " on \"Arrow\" failed: exit"));

  // Two rocks land in one step; the first one's throwing listener stops neither.
  for (const char* name : {"Rock", "Stone"}) {
    GameObject* rock = Make(name, {20, 0.5f, 0}, false);
    if (std::string(name) == "Rock") rock->AddComponent<Thrower>();
    rock->AddComponent<Recorder>();
    rock->AddComponent<Rigidbody>();
    rock->AddComponent<SphereCollider>();
  }
  Frames(2);
  EXPECT_EQ(TakeLog(), (Log{"Rock.Collision(Ground)", "Stone.Collision(Ground)"}));
  EXPECT_TRUE(
      capture.Contains(log::Level::Error, "OnCollisionEnter of " + thrower + " on \"Rock\" failed: thud"));
  // One error each for enter, stay, exit and the collision; the second frame of the landing adds
  // none.
  EXPECT_EQ(capture.Count(log::Level::Error), 4);
}

// A crowd of movers walking through trigger zones, built at an offset from the origin.
Log RunCrowd(const glm::vec3& offset) {
  physics_test::g_log.clear();
  for (int i = 0; i < 6; ++i) {
    auto* zone = Make("Zone" + std::to_string(i), offset + glm::vec3(4.0f * static_cast<float>(i), 0, 0));
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
  }
  std::vector<GameObject*> movers;
  // Each fourth mover is a trigger sphere, so movers can pair with each other and not just with
  // the zones. Positions and later moves are multiples of 0.25, which a float holds exactly at
  // these sizes, so the offset rounds no position.
  for (int i = 0; i < 24; ++i) {
    GameObject* go = Make("Mover" + std::to_string(i), offset + glm::vec3(0.25f * static_cast<float>(i), 0,
                                                                          0.5f * static_cast<float>(i % 3)));
    go->AddComponent<Rigidbody>()->isKinematic = true;
    if (i % 2 == 0) {
      go->AddComponent<SphereCollider>()->isTrigger = i % 4 == 0;
    } else {
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->direction = CapsuleCollider::Direction::X;
      capsule->radius = 0.25f;
    }
    movers.push_back(go);
  }
  for (int frame = 0; frame < 60; ++frame) {
    for (std::size_t i = 0; i < movers.size(); ++i)
      movers[i]->transform().localPosition.x += (i % 3 == 0 ? -0.25f : 0.5f);
    // The mark divides the frames, so a contact that comes one frame late makes the logs differ
    // even if the order of contacts is the same.
    physics_test::g_log.push_back("--");
    eng::Engine::Frame();
  }
  return TakeLog();
}

class PhysicsDeterminism : public physics_test::PhysicsTest {};

// Runs the crowd three times, with the engine reset in between, and compares the logs entry by
// entry, order included. The step length is set again after each reset, as SetUp does, so that all
// runs step alike.
TEST_F(PhysicsDeterminism, TheSameSceneGivesTheSameContactsInTheSameOrderWhereverItStands) {
  const Log first = RunCrowd({0, 0, 0});
  // 60 of the entries are frame marks, so more than 140 have to be contacts.
  ASSERT_GT(first.size(), 200u);
  eng::Engine::Reset();
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  EXPECT_EQ(RunCrowd({0, 0, 0}), first);
  eng::Engine::Reset();
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  // Far off, the grid hashes every collider elsewhere; the order must not depend on it.
  EXPECT_EQ(RunCrowd({512, 64, -256}), first);
}

}  // namespace

namespace {

// A component that hears contacts through a second base, so the listener sits past the start
// of the object.
class LateListener : public EnemyTag, public ContactListener {
 public:
  void OnTriggerStay(Collider* other) override {
    g_log.push_back("Late.Stay(" + other->gameObject()->name + ")");
  }
};

}  // namespace

TEST_F(PhysicsContacts, ComponentsAddedDuringAContactHearItWhateverCameBefore) {
  Gate("Gate", {0, 0, 0}, {2, 2, 2});
  SphereCollider* mover = Mover("Mover", {0, 0, 0});
  mover->gameObject()->AddComponent<EnemyTag>();  // no listener: heard nothing, asked each step
  Frames(2);
  TakeLog();
  // Added in the middle of a running contact, so the next call due is a stay, the one callback
  // LateListener has. The step must find it although the frames before found no listener here
  // beyond the Recorder.
  mover->gameObject()->AddComponent<LateListener>();
  Frames(1);
  const Log heard = TakeLog();
  // Counts are compared and not the whole log, so the order among the listeners is left open.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Late.Stay(Gate)"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Mover.Stay(Gate)"), 1);
}

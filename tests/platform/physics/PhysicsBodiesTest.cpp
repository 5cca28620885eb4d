/*
 * Checks how rigid bodies move: gravity and landing, the ground plane, force modes, drag,
 * explosions, kinematic bodies and removal. A test makes bodies, sets their fields or adds forces,
 * runs frames and then reads velocity, position and the log of contacts. Added forces wait for the
 * next physics step, so their effect is read only after a frame. Taking the log also empties it,
 * so each check sees just the contacts since the last one. Ground height, ground switch and fixed
 * step are global settings, set before the frames they should affect.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace eng;
using physics_test::Log;
using physics_test::Make;
using physics_test::TakeLog;

namespace {

class PhysicsBodies : public physics_test::PhysicsTest {
 protected:
  // A body with a solid sphere of radius 0.5 on a child half a metre below it.
  static Rigidbody* Crate(const glm::vec3& at) {
    GameObject* go = Make("Crate", at);
    auto* body = go->AddComponent<Rigidbody>();
    // The collider sits on the child, so the body lands properly only if colliders below it in the
    // hierarchy count as its own.
    Make("Bottom", {0, -0.5f, 0}, false, go)->AddComponent<SphereCollider>();
    return body;
  }
  // A free body: no gravity, no ground.
  static Rigidbody* Floater(const std::string& name, const glm::vec3& at) {
    auto* body = Make(name, at, false)->AddComponent<Rigidbody>();
    body->useGravity = false;
    return body;
  }
};

TEST_F(PhysicsBodies, FallsUnderGravityLandsOnTheGroundAndReportsOncePerLanding) {
  Rigidbody* crate = Crate({0, 5, 0});
  // The sideways speed is there to show that landing stops sliding as well as falling.
  crate->velocity = {2, 0, 0};
  Frames(1);
  EXPECT_LT(crate->transform().position().y, 5.0f);
  // The 4 m drop takes about 0.9 s and 90 frames last 1.5 s, so the crate also lies on the ground
  // for a while, yet only one contact may be reported.
  Frames(90);
  EXPECT_EQ(TakeLog(), Log{"Crate.Collision(Ground)"});
  EXPECT_TRUE(crate->grounded());
  // Its lowest collider point, 1 m below the body, rests on the plane; the ground holds it fast.
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 1e-4f);
  EXPECT_EQ(crate->velocity, glm::vec3(0.0f));
  const float restX = crate->transform().position().x;
  Frames(30);
  EXPECT_EQ(TakeLog(), Log{});
  EXPECT_EQ(crate->transform().position().x, restX);

  // Up at 5 m/s and back takes about 1.02 s, well within the frames run below.
  crate->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  Frames(1);
  EXPECT_FALSE(crate->grounded());
  Frames(90);
  EXPECT_EQ(TakeLog(), Log{"Crate.Collision(Ground)"}) << "a second landing reports again";
}

TEST_F(PhysicsBodies, TheGroundPlaneCanMoveOrBeTurnedOff) {
  Physics::groundHeight = 2.0f;
  Rigidbody* crate = Crate({0, 5, 0});
  Frames(120);
  // The ground at 2 plus the 1 m from the body down to its lowest collider point.
  EXPECT_NEAR(crate->transform().position().y, 3.0f, 1e-4f);
  // Switched off under a resting crate, which must start to fall again: 10 frames drop it about
  // 0.14 m, past the 2.9 checked below.
  Physics::groundEnabled = false;
  Frames(10);
  EXPECT_LT(crate->transform().position().y, 2.9f);
  EXPECT_EQ(TakeLog(), Log{"Crate.Collision(Ground)"});
}

TEST_F(PhysicsBodies, ABodyWithOnlyATriggerFallsThroughTheGround) {
  Rigidbody* ghost = Make("Ghost", {0, 1, 0})->AddComponent<Rigidbody>();
  // A trigger does not hold a body up. One second of free fall from y = 1 covers about 4.9 m, far
  // past the -1 checked below, and no ground contact is logged.
  ghost->gameObject()->AddComponent<SphereCollider>()->isTrigger = true;
  Frames(60);
  EXPECT_LT(ghost->transform().position().y, -1.0f);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(PhysicsBodies, IntegratesSemiImplicitlyAtTheFixedStepSetAtRunTime) {
  Physics::groundEnabled = false;
  Rigidbody* body = Make("Body", {0, 10, 0}, false)->AddComponent<Rigidbody>();
  Time::SetFixedDeltaTime(0.01f);  // one step in the first 1/60 s frame
  Frames(1);
  EXPECT_FLOAT_EQ(body->velocity.y, -9.81f * 0.01f);
  // The position moves with the new velocity (explicit Euler would leave it at 10).
  EXPECT_FLOAT_EQ(body->transform().position().y, 10.0f - 9.81f * 0.01f * 0.01f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  // Force is 10 / 2 * 0.01 = 0.05, Acceleration leaves out the mass (10 * 0.01 = 0.1), Impulse
  // leaves out the time (10 / 2 = 5) and VelocityChange leaves out both (10).
  float expected;  // m/s after one 0.01 s step, for 10 along x on a 2 kg body
  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsForces : public physics_test::PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForces, ApplyOnceAtTheNextStep) {
  Time::SetFixedDeltaTime(0.01f);
  Rigidbody* body = Make("Body", {0, 5, 0}, false)->AddComponent<Rigidbody>();
  body->useGravity = false;
  body->mass = 2.0f;
  body->AddForce({10, 0, 0}, GetParam().mode);
  EXPECT_EQ(body->velocity.x, 0.0f) << "nothing until the step";
  Frames(1);
  EXPECT_FLOAT_EQ(body->velocity.x, GetParam().expected);
  // Another frame steps again, so a force that was not cleared after its first step would raise
  // the speed here.
  Frames(1);
  EXPECT_FLOAT_EQ(body->velocity.x, GetParam().expected) << "not applied again";
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsForces,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.05f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.1f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const ::testing::TestParamInfo<ForceCase>& param) {
                           // GoogleTest appends this to the test name, so case names must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(param.param.name);
                         });

TEST_F(PhysicsBodies, DragSlowsABody) {
  Rigidbody* body = Floater("Body", {0, 5, 0});
  body->drag = 3.0f;
  body->velocity = {6, 0, 0};
  // One second at drag 3 leaves roughly 6 * e^-3, about 0.3 m/s: slowed a lot, but neither stopped
  // nor reversed.
  Frames(60);
  EXPECT_GT(body->velocity.x, 0.0f);
  EXPECT_LT(body->velocity.x, 1.0f);
}

TEST_F(PhysicsBodies, ExplosionPushesNearerBodiesHarderAndLeavesThoseOutsideItsRadius) {
  Rigidbody* near = Floater("Near", {1, 5, 0});
  Rigidbody* mid = Floater("Mid", {0, 5, -3});
  Rigidbody* out = Floater("Out", {6, 5, 0});
  // Exactly on the radius, where the falloff reaches 0.
  Rigidbody* edge = Floater("Edge", {-5, 5, 0});
  for (Rigidbody* b : {near, mid, out, edge})
    b->AddExplosionForce(100.0f, {0, 5, 0}, 5.0f, 0.0f, ForceMode::Impulse);
  // Near is 1 m away and gets 100 * (1 - 1/5) = 80; Mid is 3 m away and gets 100 * (1 - 3/5) = 40.
  Frames(1);
  // Linear falloff to 0 at the radius, away from the centre.
  EXPECT_NEAR(near->velocity.x, 80.0f, 1e-3f);
  EXPECT_NEAR(mid->velocity.z, -40.0f, 1e-3f);
  // The full length equals the z part, so nothing pushed it sideways or up.
  EXPECT_NEAR(glm::length(mid->velocity), 40.0f, 1e-3f);
  EXPECT_EQ(out->velocity, glm::vec3(0.0f));
  EXPECT_EQ(edge->velocity, glm::vec3(0.0f));
}

TEST_F(PhysicsBodies, ExplosionUpwardsModifierLiftsThePushAndAZeroRadiusReachesEverywhere) {
  Rigidbody* lifted = Floater("Lifted", {2, 5, 0});
  lifted->AddExplosionForce(10.0f, {0, 5, 0}, 4.0f, 2.0f, ForceMode::VelocityChange);
  Rigidbody* far = Floater("Far", {100, 5, 0});
  // A radius of 0 means no falloff: the full 10 arrives even 100 m away.
  far->AddExplosionForce(10.0f, {0, 5, 0}, 0.0f, 0.0f, ForceMode::VelocityChange);
  Frames(1);
  // Pushed from 2 m below the centre: a 45 degree lift, falloff from the real centre (0.5).
  EXPECT_NEAR(lifted->velocity.x, 5.0f / std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(lifted->velocity.y, 5.0f / std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(far->velocity.x, 10.0f, 1e-4f);
}

TEST_F(PhysicsBodies, KinematicBodiesMoveOnlyByTheirTransform) {
  Rigidbody* body = Crate({0, 5, 0});
  body->isKinematic = true;
  // Given while kinematic, this impulse must be dropped, not saved up: applied later, it would
  // throw the crate upwards after the switch below.
  body->AddForce({0, 100, 0}, ForceMode::Impulse);
  body->velocity = {1, 0, 0};
  Frames(10);
  EXPECT_EQ(body->transform().position(), glm::vec3(0, 5, 0));
  body->isKinematic = false;
  Frames(1);
  EXPECT_LT(body->transform().position().y, 5.0f) << "the impulse given while kinematic is gone";
}

TEST_F(PhysicsBodies, ARemovedBodyStopsMoving) {
  Rigidbody* body = Crate({0, 5, 0});
  // Taken before the component is destroyed, since the object outlives it and is checked
  // afterwards.
  GameObject* go = body->gameObject();
  Frames(1);
  Destroy(body);
  // The component counts as dead at once, before another frame runs.
  EXPECT_FALSE(body->Alive());
  const glm::vec3 at = go->transform().position();
  Frames(5);
  // Compared exactly, as even one more step of gravity would change the position.
  EXPECT_EQ(go->transform().position(), at);
  EXPECT_EQ(go->GetComponent<Rigidbody>(), nullptr);
}

}  // namespace

#include <vector>

#include "TurretFixture.h"

namespace {

constexpr glm::vec3 kStart{10.0f, 180.0f, 0.0f};

float Wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

void ExpectAngles(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Wrapped(actual[i] - expected[i]), 0.0f, tolerance) << "axis " << i;
}

class GunAim : public TurretTest {
 protected:
  void SetUp() override {
    TurretTest::SetUp();
    MakeTurret();
    turret->transform().SetEulerAngles(kStart);
    Frames(61);  // the start sequence is done
  }
};

struct Step {
  enum Op { Press, Drag, Release, Turn } op;
  glm::vec2 drag{0.0f};  // Press: a move fed with the press, in the same frame
  bool control = true;
  int frames = 1;
  glm::vec3 turn{0.0f};  // Turn: the turret set there from outside, as the HUD's warning turn does
};

// One frame's input and the control flag, over a few frames, and where the turret and its aim base
// end once every turn has played out. Sensitivity 60: a full drag turns 60 degrees about y, 30
// about x.
TEST_F(GunAim, DragsTurnTheTurretFromTheBaseTakenWhenAimingBegins) {
  using S = Step;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    glm::vec3 angles;
    glm::vec3 base;
  };
  const Case cases[] = {
      {"a drag right turns about y by the sensitivity",
       {{S::Press}, {S::Drag, {1.0f, 0.0f}, true, 40}, {S::Release}},
       {10.0f, 240.0f, 0.0f},
       {10.0f, 240.0f, 0.0f}},
      {"a drag up lowers the angle about x by half as much",
       {{S::Press}, {S::Drag, {0.0f, 1.0f}, true, 40}, {S::Release}},
       {-20.0f, 180.0f, 0.0f},
       {-20.0f, 180.0f, 0.0f}},
      {"half a drag left and down",
       {{S::Press}, {S::Drag, {-0.6f, -0.8f}, true, 40}, {S::Release}},
       {34.0f, 144.0f, 0.0f},
       {34.0f, 144.0f, 0.0f}},
      {"no turn while aiming is off; the release still takes the base",
       {{S::Press, {}, false}, {S::Drag, {1.0f, 0.0f}, false, 40}, {S::Release, {}, false}},
       kStart,
       kStart},
      {"a press begun while aiming was off turns from where the turret points, not from (0, 0, 0)",
       {{S::Press, {}, false},
        {S::Drag, {1.0f, 0.0f}, false, 5},
        {S::Drag, {1.0f, 0.0f}, true, 40},
        {S::Release}},
       {10.0f, 240.0f, 0.0f},
       {10.0f, 240.0f, 0.0f}},
      {"a tap does not turn, even dragged within its press frame",
       {{S::Press, {1.0f, 0.0f}}, {S::Release}},
       kStart,
       kStart},
      {"a tap takes the base again after the turret was turned from outside",
       {{S::Press},
        {S::Drag, {1.0f, 0.0f}, true, 40},
        {S::Release, {}, true, 15},
        {S::Turn, {}, false, 1, {10.0f, 200.0f, 0.0f}},
        {S::Press},
        {S::Release},
        {S::Press},
        {S::Drag, {0.5f, 0.0f}, true, 40},
        {S::Release}},
       {10.0f, 230.0f, 0.0f},
       {10.0f, 230.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const Step& step : c.steps) {
      gun->ShouldControlWork = step.control;
      switch (step.op) {
        case S::Press:
          Hold();
          if (step.drag != glm::vec2(0.0f)) DragTo(step.drag);
          break;
        case S::Drag:
          DragTo(step.drag);
          break;
        case S::Release:
          Lift();
          break;
        case S::Turn:
          turret->transform().SetEulerAngles(step.turn);
          break;
      }
      Frames(step.frames);
    }
    Frames(15);
    ExpectAngles(turret->transform().eulerAngles(), c.angles, 1e-3f);
    ExpectAngles(gun->CurrentRotation, c.base, 0.2f);
    TearDown();
  }
}

TEST_F(GunAim, TheTurretFollowsTheFingerWithALagAndArrivesOnceItStops) {
  gun->ShouldControlWork = true;
  Hold();
  Frames(1);
  ExpectAngles(gun->CurrentRotation, kStart, 1e-3f);  // the base, taken on the press
  DragTo({1.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(turret->transform().eulerAngles().y, 180.0f, 1e-3f);  // a tween moves from the next frame
  Frames(1);
  const float yaw = turret->transform().eulerAngles().y;
  EXPECT_GT(yaw, 180.5f);
  EXPECT_LT(yaw, 195.0f);
  Frames(10);
  EXPECT_LT(turret->transform().eulerAngles().y, 239.0f);  // still catching up
  Lift();
  Frames(12);  // the last turn ends 0.2 s after it began
  EXPECT_NEAR(turret->transform().eulerAngles().y, 240.0f, 1e-3f);
}

}  // namespace

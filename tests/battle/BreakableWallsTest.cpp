/*
 * Drives a breakable wall through its saved upgrade step, its upgrades and its collapse. Each test
 * calls Build() on top of the castle scene from the base fixture and then steps the engine by
 * frames to let timed effects run. The wall and brick pointers refer to objects in the engine's
 * world, so they must be dropped whenever the engine is reset.
 */
#include "battle/BreakableWalls.h"

#include "CastleFixture.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"

namespace {

// A wall of health 30 with three upgrade steps and two bricks, 1 m left and right of its centre.
class WallTest : public CastleTest {
 protected:
  BreakableWalls* wall = nullptr;
  eng::BoxCollider* body = nullptr;
  std::vector<eng::Rigidbody*> bricks;

  // The closing frame comes after the health, the steps and the bricks are set, so the wall starts
  // with them in place.
  void Build() {
    eng::GameObject* go = eng::CreateGameObject("Wall");
    go->tag = "BreakableWalls";
    go->transform().localPosition = {0.0f, 0.0f, 41.0f};
    body = go->AddComponent<eng::BoxCollider>();
    wall = go->AddComponent<BreakableWalls>();
    wall->TotalHealth = 30.0f;
    wall->UpgradeHealthValue = {30.0f, 45.0f, 60.0f};
    for (float x : {-1.0f, 1.0f}) {
      eng::GameObject* brick = eng::CreateGameObject("Brick", go);
      brick->transform().localPosition = {x, 1.0f, 0.0f};
      brick->AddComponent<eng::BoxCollider>();
      auto* rb = brick->AddComponent<eng::Rigidbody>();
      rb->isKinematic = true;
      bricks.push_back(rb);
      wall->Walls.push_back(rb);
    }
    Frames(1);
  }
};

}  // namespace

TEST_F(WallTest, TheSavedUpgradeStepChoosesTheHealthAndABadStepIsClampedWithAWarning) {
  struct Case {
    int saved;
    float health;
    bool warns;
  };
  // Three steps give the indices 0 to 2: a saved 7 is read as 2 (health 60) and -4 as 0 (health
  // 30).
  for (const Case& c :
       {Case{0, 30.0f, false}, Case{2, 60.0f, false}, Case{7, 60.0f, true}, Case{-4, 30.0f, true}}) {
    SCOPED_TRACE(c.saved);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    eng::Store().SetInt("BWallUpgradeIndex", c.saved);
    wall = nullptr;
    bricks.clear();
    eng::log::Capture log;
    Build();
    Build();  // a second wall of the row does not warn again
    EXPECT_EQ(wall->TotalHealth, c.health);
    EXPECT_EQ(log.Count(eng::log::Level::Warning), c.warns ? 1 : 0);
    if (c.warns) {
      EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "BWallUpgradeIndex"));
    }
  }
}

TEST_F(WallTest, UpgradingStopsAtTheLastStep) {
  Build();
  // Nothing is saved yet, so the steps go 0, 1, 2 and the last two calls leave it at 2.
  for (int i = 0; i < 4; ++i) wall->UpgradeWalls();
  EXPECT_EQ(eng::Store().GetInt("BWallUpgradeIndex", 0), 2);
}

TEST_F(WallTest, AtZeroTheWallOpensThrowsItsBricksAndGoesThreeSecondsLater) {
  Build();
  wall->DeductDamage(29.5f);
  EXPECT_FALSE(wall->IsDestroyed);
  EXPECT_TRUE(body->enabled());
  wall->DeductDamage(0.5f);  // exactly 0 breaks it
  EXPECT_TRUE(wall->IsDestroyed);
  EXPECT_FALSE(body->enabled());
  wall->DeductDamage(10.0f);  // later strikes change nothing
  EXPECT_EQ(wall->TotalHealth, 0.0f);
  eng::Handle<eng::GameObject> object = wall->gameObject();
  Frames(2);
  for (eng::Rigidbody* brick : bricks) {
    EXPECT_FALSE(brick->isKinematic);
    EXPECT_GT(brick->velocity.z, 0.0f);  // away from the blast behind the wall
  }
  // The first brick was built at x -1 and the second at x 1, so both fly outwards.
  EXPECT_GT(bricks[1]->velocity.x, 0.0f);
  EXPECT_LT(bricks[0]->velocity.x, 0.0f);
  // At 60 frames a second three seconds are 180 frames: the wall still exists after 172 and is
  // gone after 184.
  Frames(170);
  EXPECT_TRUE(object);
  Frames(12);
  EXPECT_FALSE(object);
}

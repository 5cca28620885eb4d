#include <vector>

#include "TurretFixture.h"
#include "platform/physics/Collider.h"

namespace {

class GunShot : public TurretTest {
 protected:
  void SetUp() override {
    TurretTest::SetUp();
    MakeTurret();
    StartBattle();
  }

  // The frames (1 = the first one run here) in which blows were dealt, one entry per blow.
  static std::vector<int> BlowFrames(int frames) {
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
      const std::size_t before = Blows().size();
      Frames(1);
      for (std::size_t i = before; i < Blows().size(); ++i) at.push_back(f);
    }
    return at;
  }
};

TEST_F(GunShot, WhileTheFingerStaysDownEachShotIsReleasedOneIntervalAfterItsDraw) {
  Unit("Orc", {0.0f, 2.0f, 20.0f});
  Hold();
  Frames(4);
  EXPECT_TRUE(gun->IsShooting);
  EXPECT_NEAR(gun->Bow->transform().localPosition.z, 1.33f, 1e-4f);  // drawn in 0.05 s
  // 0.25 s is 15 frames from the draw; the next cycle starts in the frame after a release.
  EXPECT_EQ(BlowFrames(46), (std::vector<int>{12, 28, 44}));
  EXPECT_EQ(Blows().front(), (Blow{"Orc", 30.0f, "Arrow"}));
  Lift();  // the cycle drawn in the last frame still lets go
  EXPECT_EQ(BlowFrames(40), (std::vector<int>{14}));
  EXPECT_FALSE(gun->IsShooting);
  EXPECT_NEAR(gun->Bow->transform().localPosition.z, 1.1f, 1e-4f);
  EXPECT_EQ(gun->remainingAmmunition, 3 - 4);             // counted, never waited for
  EXPECT_EQ(gun->shootState, Gun::ShootState::Shooting);  // set while rounds were left
}

TEST_F(GunShot, AnAimRayThatHitsNothingShootsNothingAndTheNextFrameTriesAgain) {
  Unit("Orc", {0.0f, 2.0f, 20.0f});
  turret->transform().SetEulerAngles({-45.0f, 0.0f, 0.0f});  // at the sky
  Hold();
  Frames(30);
  EXPECT_FALSE(gun->IsShooting);
  EXPECT_EQ(gun->Pooler->FreeCount(), 1);
  EXPECT_EQ(gun->Bow->transform().localPosition.z, 0.0f);
  EXPECT_TRUE(Blows().empty());
  turret->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(BlowFrames(16), (std::vector<int>{16}));
}

TEST_F(GunShot, ASecondFingerStartsNoCycleButTheOneDrawnStillLetsGo) {
  Unit("Orc", {0.0f, 2.0f, 20.0f});
  Hold();
  Frames(5);
  eng::driver::FeedOtherTouches(1);
  EXPECT_EQ(BlowFrames(40), (std::vector<int>{11}));
  eng::driver::FeedOtherTouches(0);
  EXPECT_EQ(BlowFrames(17), (std::vector<int>{16}));
}

TEST_F(GunShot, AUnitGoneDuringTheDrawTakesNothingAndTheArrowStillFliesToThePoint) {
  eng::GameObject* orc = Unit("Orc", {0.0f, 2.0f, 20.0f});
  Hold();
  Frames(5);
  eng::Destroy(orc);
  Lift();
  Frames(11);
  EXPECT_TRUE(Blows().empty());
  const std::vector<Round*> arrows = Flying();
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(glm::distance(arrows[0]->hitPoint, glm::vec3(0.0f, 2.0f, 19.0f)), 0.0f, 1e-4f);
}

// What the aim ray hits decides the blow, by the tag of the collider's object: first match only.
TEST_F(GunShot, TheBlowGoesByTheTagOfWhatTheRayHit) {
  struct Case {
    const char* tag;
    bool unit, balloon;  // the components the object carries
    std::vector<Blow> blows;
  };
  const Case cases[] = {
      {"Enemy", true, false, {{"Hit", 30.0f, "Arrow"}}},
      {"Baloon", false, true, {{"Hit", 30.0f, "Arrow"}}},
      {"Enemy", false, true, {}},  // a unit's tag, no unit: nothing
      {"OnBoardingTarget", true, false, {}},
      {"Untagged", true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SetUp();
    eng::GameObject* hit = Box("Hit", {0.0f, 2.0f, 20.0f}, glm::vec3(2.0f), kEnemyLayer, c.tag);
    if (c.unit) hit->AddComponent<TestUnit>();
    if (c.balloon) hit->AddComponent<TestBalloon>();
    Hold();
    Frames(16);
    EXPECT_EQ(Blows(), c.blows);
    EXPECT_EQ(Flying().size(), 1u);  // the arrow flies whatever it hit
    TearDown();
  }
}

TEST_F(GunShot, TheTriggerFiresOnlyInABattleThatHasStartedAndIsNotLost) {
  struct Case {
    bool started, over;
    std::size_t blows;
  };
  const Case cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "started " << c.started << " over " << c.over);
    SetUp();
    Unit("Orc", {0.0f, 2.0f, 20.0f});
    GameManager::IsGameStart = c.started;
    GameManager::IsGameOver = c.over;
    Hold();
    Frames(20);
    EXPECT_EQ(Blows().size(), c.blows);
    TearDown();
  }
}

// The pool hands the same arrow out again once it landed; the first flight's 5 s return must
// not hide it during the second.
TEST_F(GunShot, APooledArrowsReturnBelongsToOneFlight) {
  eng::GameObject* near = Unit("Near", {0.0f, 2.0f, 3.5f});  // lands in the frame after release
  Box("Far", {0.0f, 2.0f, 60.0f}, glm::vec3(4.0f), kGroundLayer, "Untagged");
  Hold();
  Frames(16);
  ASSERT_EQ(Blows().size(), 1u);
  eng::Destroy(near);
  Frames(1);
  ASSERT_TRUE(Flying().empty());  // landed
  Frames(15);                     // the second release, towards the far wall: 10 s of flight
  Lift();
  const std::vector<Round*> arrows = Flying();
  ASSERT_EQ(arrows.size(), 1u);
  eng::GameObject* arrow = arrows[0]->gameObject();
  EXPECT_EQ(gun->Pooler->Size(), 1);  // the same clone
  EXPECT_EQ(arrow->parent(), nullptr);
  EXPECT_EQ(arrow->scene(), turret->scene());
  Frames(300 - 16 + 5);  // past the first flight's 5 s
  EXPECT_TRUE(arrow->activeSelf());
  Frames(16);  // past the second's
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_EQ(gun->Pooler->FreeCount(), 1);
}

}  // namespace

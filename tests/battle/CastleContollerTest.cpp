/*
 * Checks the castle's health pool, its door pieces and the ways into defeat and back, reading the
 * results from the fixture's counters, the trace records and the game's global flags. The table
 * tests run every case in one test body, so each case calls SetUp and TearDown itself for a fresh
 * castle and zeroed counters. SetUp replaces the castle, the pieces and the controller, so no
 * pointer to them may be carried from one case into the next.
 */
#include "battle/CastleContoller.h"

#include <string>

#include "CastleFixture.h"
#include "core/CleanWorld.h"
#include "core/UIEvents.h"
#include "platform/base/Trace.h"

TEST_F(CastleTest, StartTakesTheShopsHealthAndTheRigidChildrenOfTheDoor) {
  EXPECT_EQ(CastleContoller::Instance(), castle);
  EXPECT_EQ(castle->castleHealth, 10);
  EXPECT_EQ(readout->text, "10");
  ASSERT_EQ(castle->DoorBody.size(), 2u);
  EXPECT_EQ(castle->DoorBody[0].rigid.Get(), pieces[0]);
  // The leaf lies at (1, 2, 0) under a gate at z 48, which gives (1, 2, 48).
  EXPECT_EQ(castle->DoorBody[1].pos, glm::vec3(1.0f, 2.0f, 48.0f));  // world, not local
}

TEST_F(CastleTest, HitsTruncateTheDamageAndTheFallLosesTheLevelOnce) {
  struct Case {
    float damage;
    int health;
    const char* shown;
  };
  // Damage is cut to a whole number first: 2.9 takes 2 and leaves 8, while 0.99 takes 0 yet still
  // raises the event and the trace record. 25 leaves the pool at -15, but the read-out stops at 0.
  for (const Case& c :
       {Case{2.9f, 8, "8"}, Case{0.99f, 10, "10"}, Case{10.0f, 0, "0"}, Case{25.0f, -15, "0"}}) {
    SCOPED_TRACE(c.damage);
    SetUp();
    TraceRecorder trace;
    castle->DedcutHealth(c.damage);
    const bool fallen = c.health <= 0;
    EXPECT_EQ(castle->castleHealth, c.health);
    EXPECT_EQ(readout->text, c.shown);
    EXPECT_EQ(damageEvents, 1);
    EXPECT_EQ(GameManager::IsGameOver, fallen);
    EXPECT_EQ(doorCamera->priority(), fallen ? 12 : 0);
    for (eng::Rigidbody* piece : pieces) EXPECT_EQ(piece->isKinematic, !fallen);
    const auto hits = trace.OfKind("castleHit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["damage"], static_cast<int>(c.damage));
    EXPECT_EQ(hits[0]["health"], c.health);

    castle->DedcutHealth(5.0f);  // a fallen castle takes no more
    EXPECT_EQ(castle->castleHealth, fallen ? c.health : c.health - 5);
    // 70 frames are about 1.17 s, just past the delay.
    Frames(70);  // the loss is announced after 1 s
    EXPECT_EQ(lostEvents, fallen ? 1 : 0);
    TearDown();
  }
}

TEST_F(CastleTest, HitsAreRefusedOnceWonOrLostWhileTheDragonFliesAndBelowZero) {
  struct Case {
    const char* name;
    void (*arrange)(CastleContoller&);
  };
  const Case cases[] = {
      {"won", [](CastleContoller&) { GameManager::IsGameWin = true; }},
      {"lost", [](CastleContoller&) { GameManager::IsGameOver = true; }},
      {"dragon", [](CastleContoller&) { BattleHooks::dragonIsFlying = [] { return true; }; }},
      {"below zero", [](CastleContoller& c) { c.castleHealth = -3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Arranged after SetUp because a case may change the new castle itself, as the one that sets
    // its health to -3 does.
    c.arrange(*castle);
    const int before = castle->castleHealth;
    TraceRecorder trace;
    castle->DedcutHealth(50.0f);
    EXPECT_EQ(castle->castleHealth, before);
    EXPECT_EQ(damageEvents, 0);
    // Even with the pool set to -3 the read-out keeps its 10, since a refused hit does not redraw
    // it.
    EXPECT_EQ(readout->text, "10");
    EXPECT_EQ(doorCamera->priority(), 0);
    EXPECT_TRUE(trace.OfKind("castleHit").empty());
    TearDown();
  }
}

TEST_F(CastleTest, AReviveRestoresTheGateThePoolAndTheReadout) {
  castle->DedcutHealth(40.0f);
  Frames(30);  // the loose pieces fall and land
  EXPECT_LT(pieces[0]->gameObject()->transform().position().y, 1.0f);
  fullHealth = 25;  // the shop's health may have grown since the start
  int shown = 0;
  UIEvents::OnGameUIShow.Subscribe(
      nullptr, [&shown] { ++shown; }, &kKey);
  // Cleared after the fatal hit, so the count of 1 below belongs to the revive alone.
  damageEvents = 0;

  gm->RVUsed();
  EXPECT_FALSE(GameManager::IsGameOver);
  EXPECT_EQ(castle->castleHealth, 25);
  EXPECT_EQ(readout->text, "25");
  EXPECT_EQ(damageEvents, 1);
  EXPECT_EQ(doorCamera->priority(), 0);
  EXPECT_GE(shown, 1);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    eng::Transform& tr = pieces[i]->gameObject()->transform();
    EXPECT_TRUE(pieces[i]->isKinematic);
    EXPECT_EQ(tr.position(), castle->DoorBody[i].pos);
    // The dot product of two unit quaternions is 1 when they are the same rotation. The leaves
    // start turned by 10 degrees either way, so one put back without its own rotation would show
    // here.
    EXPECT_NEAR(glm::dot(tr.rotation(), castle->DoorBody[i].rot), 1.0f, 1e-5f);
  }
  Frames(10);  // kinematic again: they stay put
  EXPECT_EQ(pieces[0]->gameObject()->transform().position(), castle->DoorBody[0].pos);
  castle->DedcutHealth(5.0f);  // standing again, it takes hits
  EXPECT_EQ(castle->castleHealth, 20);
}

TEST_F(CastleTest, TheReviveHookGoesWithTheCastle) {
  ASSERT_TRUE(BattleHooks::resetCastle);
  eng::Destroy(castle->gameObject());
  Frames(1);
  EXPECT_EQ(CastleContoller::Instance(), nullptr);
  EXPECT_FALSE(BattleHooks::resetCastle);
  gm->RVUsed();  // no castle: the revive goes on without one
  EXPECT_FALSE(GameManager::IsGameOver);
}

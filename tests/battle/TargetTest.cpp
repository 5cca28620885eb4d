/*
 * Puts enemy units through a battle: stats taken at release, hits and death, fights with soldiers
 * and walls, the castle gate, speed, and two special behaviours. A test builds a unit with
 * MakeUnit and Release, or with Released in one go, drives it through calls such as Hit and
 * OnTriggerEnter, and lets time pass before it reads the unit, progress and castle. Mode, level
 * and unit flags that matter at start have to be set before the release. Loops call SetUp again
 * for each case and set the mode after it. The suites are aliases of one fixture, so they share
 * its helpers and differ in name alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "UnitFixture.h"
#include "battle/BreakableWalls.h"
#include "battle/CastleGate.h"
#include "core/DamageSource.h"
#include "platform/base/Log.h"
#include "platform/scene/Template.h"

namespace {

using Stats = UnitTest;

// The attack pose is separate from IsAttacking: in revamp mode a unit striking a wall poses while
// that flag stays false.
bool Posing(const Target* unit) { return unit->anim->GetBool("ShouldAttack"); }

}  // namespace

// ---- stats at start ----------------------------------------------------------------------------

TEST_F(Stats, StatsComeFromTheKindsRowAndHealthScalesWithTheLevel) {
  // One expected TotalHealth for a mode, a level index counted from 0, and a kind with or without
  // a stats row.
  struct Case {
    Mode mode;
    int levelIndex;
    bool row;
    float total;  // TotalHealth
  };
  // The row gives 100 health; content gives 60 without it. Divisor 2; level number 9 (index 8)
  // has a difficulty multiplier of 1.25.
  const Case cases[] = {
      {Mode::WaveLevel, 7, true, 100.0f}, {Mode::WaveLevel, 8, true, 187.5f},
      {Mode::WaveLevel, 9, false, 90.0f}, {Mode::Revamp, 8, true, 125.0f},
      {Mode::Revamp, 9, true, 100.0f},    {Mode::Revamp, 10, true, 150.0f},
      {Mode::Revamp, 10, false, 90.0f},
  };
  // In wave-level mode the half on top is there at indices 8 and 9, so index 8 gives 100 * 1.5 *
  // 1.25 = 187.5. In revamp mode index 8 gets the 1.25 alone, 125, and the half comes at index 10.
  // Without a row, 60 * 1.5 = 90.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.mode == Mode::WaveLevel ? "wave-level" : "revamp") << " L "
                                    << c.levelIndex << (c.row ? " row" : " no row"));
    SetUp();
    SetMode(c.mode);
    // Dynamic speed would raise originalSpeed to 4.5 in wave-level mode, so it is off for the
    // row's plain 3 to be seen.
    RemoteConfigLoader::SkardenLevels.DynamicSpeed = false;
    DataManager::SetCurrentLevel(c.levelIndex);
    balance->_nerfedLevels = {{9, false, 0, 1.25f}};
    // Both kinds are given 60 health as content; for Sword the row's 100 must replace it, while
    // Giant has no row and keeps it as the base.
    Target* unit = Released({.kind = c.row ? EnemyType::Sword : EnemyType::Giant, .health = 60.0f});
    ASSERT_TRUE(unit->IsAlive);
    EXPECT_FLOAT_EQ(unit->TotalHealth, c.total);
    // Current health is cut to a whole number while TotalHealth keeps its fraction: 187.5 in total
    // starts at 187.
    EXPECT_FLOAT_EQ(unit->health, std::trunc(c.total));
    if (c.row) {
      EXPECT_EQ(unit->Damage, 25);
      EXPECT_EQ(unit->CoinValue, 5);
      EXPECT_FLOAT_EQ(unit->originalSpeed, 3.0f);
      EXPECT_EQ(unit->transform().localScale, glm::vec3(0.75f));
    } else {
      EXPECT_EQ(unit->Damage, 25);  // the content values stay
      EXPECT_EQ(unit->CoinValue, 1);
    }
    EXPECT_TRUE(unit->agent->enabled());
    EXPECT_NEAR(unit->startingDistance, 20.0f, 1e-4f);
  }
}

TEST_F(Stats, ABakedUnitKeepsItsRevampedSizeAndSiegeKindsDealNoMeleeDamage) {
  Target* baked = Released({.baked = true});
  EXPECT_TRUE(baked->IsUsingBakedAnimator);
  // An unbaked unit with the same row is scaled to 0.75; the baked one must stay at 1.
  EXPECT_EQ(baked->transform().localScale, glm::vec3(1.0f));
  for (EnemyType siege : {EnemyType::Trebuchet, EnemyType::Cannon, EnemyType::Cavalier}) {
    Target* unit = MakeUnit({.kind = siege});
    Release(unit);
    EXPECT_TRUE(unit->ShouldIgnoreDamage);
  }
}

TEST_F(Stats, AKindWithoutAgentOrHealthBarIsNamedOnceAndStillPlays) {
  // Opened before the units are released, since the missing parts are reported while they start.
  eng::log::Capture log;
  Target* first = Released({.agent = false, .healthBar = false});
  Target* second = Released({.agent = false, .healthBar = false});
  int named = 0;
  for (const auto& line : log.Entries())
    named += line.text.find("\"Enemy_Test\"") != std::string::npos ? 1 : 0;
  EXPECT_EQ(named, 2);  // one for the agent, one for the bar, for both units
  // The true asks for a health bar this unit lacks, and the attack on the castle would otherwise
  // switch off its agent. Both calls have to work with those parts absent.
  first->Hit(30.0f, true);
  first->AttackOncastle();
  second->Hit(1000.0f, true);
  EXPECT_FALSE(second->IsAlive);
  EXPECT_EQ(progress->DeathCount, 1);
  Seconds(2.5f);
  EXPECT_TRUE(first->IsAlive);
  EXPECT_LT(castle->castleHealth, 1000);  // it strikes the gate without walking
}

// ---- damage and death ---------------------------------------------------------------------------

using Death = UnitTest;

TEST_F(Death, TheKillingBlowPaysCountsAndTracesOnce) {
  // Has to exist before the killing blow in order to record it.
  DeathTrace trace;
  Target* unit = Released();
  eng::GameObject* go = unit->gameObject();
  {
    // Hits made inside this block carry the source's name, which the death trace then reports as
    // the killer.
    const DamageSource::Scope source("Arrow");
    // Of 100 health the first hit leaves 40 and the second kills. The third arrives at a dead unit
    // and must not pay or count again.
    unit->Hit(60.0f, true);
    unit->Hit(60.0f, true);
    unit->Hit(60.0f, true);  // hits after death change nothing else
  }
  EXPECT_FALSE(unit->IsAlive);
  EXPECT_EQ(progress->DeathCount, 1);
  EXPECT_EQ(DataManager::Coins(), 5);
  ASSERT_EQ(trace.deaths.size(), 1u);
  EXPECT_EQ(trace.deaths[0]["kind"], "Sword");
  EXPECT_EQ(trace.deaths[0]["killer"], "Arrow");
  EXPECT_EQ(trace.deaths[0]["coins"], 5);
  // Out of the kept root, into the battle's scene, so a reload takes the corpse.
  EXPECT_EQ(go->parent(), nullptr);
  EXPECT_EQ(go->scene(), eng::SceneManager::GetActiveScene());
  EXPECT_EQ(root->childCount(), 0);
  // The corpse can neither walk nor be touched: agent and collider are off and the rigidbody is
  // already gone in the same frame.
  EXPECT_FALSE(unit->agent->enabled());
  EXPECT_FALSE(go->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_EQ(go->GetComponent<eng::Rigidbody>(), nullptr);
  EXPECT_EQ(unit->renderer->material(), "Dead");
  EXPECT_TRUE(unit->anim->GetBool("IsDead"));
  const eng::Handle<eng::GameObject> handle(go);
  Seconds(1.5f);
  ASSERT_TRUE(handle);
  // The scale starts from the row's 0.75, so anything below it shows the shrinking; the corpse is
  // gone by 2.1 s after death.
  EXPECT_LT(go->transform().localScale.x, 0.75f);  // shrinking
  Seconds(0.6f);
  EXPECT_FALSE(handle);
}

TEST_F(Death, ABakedUnitTakesItsDeadMaterialsAndClip) {
  Target* unit = Released({.baked = true});
  unit->Hit(500.0f, true);
  // The baked unit has three material slots, and each must turn to the dead one.
  EXPECT_EQ(unit->renderer->materials, std::vector<std::string>(3, "Dead"));
  EXPECT_EQ(unit->bakedAnimator->CurrentClip(), unit->DeadAnimationIndex);
}

TEST_F(Death, ShouldIgnoreKillSparesAnUnitsCountButNotASuperBosss) {
  // The death count expected right after the kill and again once 5 s have passed.
  struct Case {
    bool superBoss;
    int atOnce;
    int after5s;
  };
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 1}}) {
    SCOPED_TRACE(c.superBoss ? "super boss" : "unit");
    SetUp();
    Target* unit = MakeUnit();
    // Both flags are set between MakeUnit and Release, so they hold from the unit's start.
    unit->ShouldIgnoreKill = true;
    unit->IsSuperBoss = c.superBoss;
    Release(unit);
    unit->Hit(500.0f, true);
    EXPECT_EQ(progress->DeathCount, c.atOnce);
    // 4.9 s and then 0.2 s more bracket the super boss's late count at 5 s. The last 6 s show that
    // it is not counted a second time.
    Seconds(4.9f);
    EXPECT_EQ(progress->DeathCount, c.atOnce);
    Seconds(0.2f);
    EXPECT_EQ(progress->DeathCount, c.after5s);
    Seconds(6.0f);
    EXPECT_EQ(progress->DeathCount, c.after5s);
  }
}

TEST_F(Death, TheHealthBarShowsTintsAndHidesTwoSecondsAfterEachHit) {
  Target* unit = Released();
  eng::GameObject* bar = unit->canvas.Get();
  // Health is set by hand so that three small hits cross both tints: 45 - 4 = 41 is still plain,
  // 35 has the half tint and 15 the full one, out of 100.
  unit->health = 45.0f;
  unit->TotalHealth = 100.0f;
  const glm::vec4 plain = unit->fill->color;
  unit->Hit(4.0f, true);  // 41: no tint yet
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_FLOAT_EQ(unit->enemyHealth->value(), 0.41f);
  EXPECT_EQ(unit->fill->color, plain);
  // The first hit's 2 s end 0.5 s after the second hit, so the bar is hidden at 2.1 s although the
  // second hit is then just 0.6 s old.
  Seconds(1.5f);
  unit->Hit(6.0f, true);  // 35
  EXPECT_EQ(unit->fill->color, unit->halfDamage);
  Seconds(0.6f);  // the first hit's timer is not cancelled by the second
  EXPECT_FALSE(bar->activeSelf());
  unit->Hit(20.0f, false);  // the rock fall: hidden, yet updated
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_FLOAT_EQ(unit->enemyHealth->value(), 0.15f);
  EXPECT_EQ(unit->fill->color, unit->fullDamage);
}

// ---- fights -----------------------------------------------------------------------------------

using Fights = UnitTest;

TEST_F(Fights, ASoldierIsStruckEveryPointEightSecondsUntilItFalls) {
  for (Mode mode : {Mode::Revamp, Mode::WaveLevel}) {
    SCOPED_TRACE(mode == Mode::Revamp ? "revamp" : "wave-level");
    SetUp();
    SetMode(mode);
    Target* unit = Released();
    Soldier* soldier = MakeSoldier({5.0f, 0.0f, 0.0f}, 60.0f);
    // MakeSoldier appends the new soldier's collider to this list, so back() is the contact with
    // the soldier made last.
    unit->OnTriggerEnter(soldiers.back());
    // The soldier's own contact starts the same fight: it must not strike twice.
    unit->AttackOnSoldier(soldier, nullptr);
    EXPECT_TRUE(unit->IsAttacking);
    EXPECT_TRUE(Posing(unit));
    // Blows of 25 fall at 0.4, 1.2 and 2.0 s, and the checks at 0.35, 0.45, 1.25 and 2.05 s sit
    // close around them: 60, 35, 10, then dead.
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(soldier->Health, 60.0f);
    // If the second call had started a fight of its own, the health would be 10 here instead of
    // 35.
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(soldier->Health, 35.0f);  // the first blow, 0.4 s in
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(soldier->Health, 10.0f);
    Seconds(0.8f);
    EXPECT_FALSE(soldier->isAlive);
    Seconds(0.5f);
    EXPECT_FALSE(unit->IsAttacking);
    EXPECT_FALSE(Posing(unit));
  }
}

TEST_F(Fights, ContactsThatStartNoFight) {
  Target* unit = Released();
  MakeSoldier({5.0f, 0.0f, 0.0f}, 60.0f, SoldierType::Archer);
  unit->OnTriggerEnter(soldiers.back());
  EXPECT_FALSE(unit->IsAttacking);
  // A second soldier while the first is fought (revamp mode): ignored.
  Soldier* first = MakeSoldier({5.0f, 0.0f, 0.0f}, 60.0f);
  Soldier* second = MakeSoldier({6.0f, 0.0f, 0.0f}, 60.0f);
  // Index 0 is the archer made above, so 1 and 2 are the two soldiers of this part.
  unit->OnTriggerEnter(soldiers[1]);
  unit->OnTriggerEnter(soldiers[2]);
  // A tagged collider without its component is no opponent.
  eng::GameObject* bare = eng::CreateGameObject("Bare");
  bare->tag = "BreakableWalls";
  unit->OnTriggerEnter(bare->AddComponent<eng::BoxCollider>());
  // Long enough for the blow at 0.4 s but not for the next at 1.2 s: the first soldier loses 25
  // once and the second nothing.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(first->Health, 35.0f);
  EXPECT_FLOAT_EQ(second->Health, 60.0f);

  // A trebuchet poses and stops at once, striking nobody.
  Target* siege = Released({.kind = EnemyType::Trebuchet});
  Soldier* third = MakeSoldier({8.0f, 0.0f, 0.0f}, 60.0f);
  siege->OnTriggerEnter(soldiers.back());
  // Checked without running a frame, so the pose has to end within the contact call itself.
  EXPECT_FALSE(siege->IsAttacking);
  EXPECT_FALSE(Posing(siege));
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(third->Health, 60.0f);
}

TEST_F(Fights, AWallIsStruckUntilItBreaks) {
  for (Mode mode : {Mode::Revamp, Mode::WaveLevel}) {
    SCOPED_TRACE(mode == Mode::Revamp ? "revamp" : "wave-level");
    SetUp();
    SetMode(mode);
    Target* unit = Released();
    eng::GameObject* go = eng::CreateGameObject("Wall");
    go->tag = "BreakableWalls";
    auto* wall = go->AddComponent<BreakableWalls>();
    wall->TotalHealth = 50.0f;
    Frames(2);
    unit->OnTriggerEnter(go->AddComponent<eng::BoxCollider>());
    unit->OnTriggerEnter(go->GetComponent<eng::BoxCollider>());  // entered again: one fight
    // In wave-level mode a wall fight raises the flag; in revamp mode the flag is kept for
    // soldiers, which leaves the unit free to take one on meanwhile.
    EXPECT_EQ(unit->IsAttacking, mode == Mode::WaveLevel);
    Seconds(0.45f);
    // One blow of 25 from 50. Two fights at once would have broken the wall already.
    EXPECT_FLOAT_EQ(wall->TotalHealth, 25.0f);
    Seconds(0.8f);
    EXPECT_TRUE(wall->IsDestroyed);
    Seconds(0.5f);
    EXPECT_FALSE(Posing(unit));
    EXPECT_FALSE(unit->IsAttacking);
  }
}

TEST_F(Fights, AWallStruckMeanwhileNeitherHoldsTheSoldierFlagNorEndsThePoseEarly) {
  Target* unit = Released();
  eng::GameObject* go = eng::CreateGameObject("Wall");
  go->tag = "BreakableWalls";
  auto* wall = go->AddComponent<BreakableWalls>();
  // At 25 a blow, 1000 health outlasts the whole test, so the wall fight never ends by itself.
  wall->TotalHealth = 1000.0f;
  Frames(2);
  unit->OnTriggerEnter(go->AddComponent<eng::BoxCollider>());
  // 30 health falls to 5 at 0.4 s and to -20 at 1.2 s, which leaves 0.5 s for the fight to wind up
  // before the checks.
  Soldier* soldier = MakeSoldier({5.0f, 0.0f, 0.0f}, 30.0f);
  unit->OnTriggerEnter(soldiers.back());
  EXPECT_TRUE(unit->IsAttacking);
  Seconds(1.7f);  // the soldier fell to the second blow; its fight is over
  EXPECT_FALSE(soldier->isAlive);
  EXPECT_FALSE(unit->IsAttacking);
  // Both fights share one pose, so the end of the soldier's fight must not switch it off while the
  // wall's goes on.
  EXPECT_TRUE(Posing(unit));  // still striking the wall
  Soldier* next = MakeSoldier({6.0f, 0.0f, 0.0f}, 30.0f);
  unit->OnTriggerEnter(soldiers.back());
  Seconds(0.5f);
  // One blow from 30 leaves 5: the unit accepted a new soldier although the wall fight was still
  // running.
  EXPECT_FLOAT_EQ(next->Health, 5.0f);
}

// ---- the gate --------------------------------------------------------------------------------------

using Gate = UnitTest;

TEST_F(Gate, UnitsStrikeTheGateUntilItFallsThenWalkInside) {
  castle->castleHealth = 60;
  eng::GameObject* gate = eng::CreateGameObject("CastleGate");
  gate->transform().localPosition = {0.0f, 1.0f, 12.0f};
  gate->AddComponent<CastleGate>();
  auto* volume = gate->AddComponent<eng::BoxCollider>();
  volume->isTrigger = true;
  // Around the gate at z = 12 the volume is 2 deep, so it begins at z = 11, 3 ahead of the units.
  // Its width of 20 takes in both of them at x = -1 and 1.
  volume->size = {20.0f, 2.0f, 2.0f};
  eng::log::Capture log;
  Target* a = Released({.position = {-1.0f, 0.0f, 8.0f}});
  Target* b = Released({.position = {1.0f, 0.0f, 8.0f}});
  ASSERT_TRUE(RunUntil([&] { return a->IsAttackingOnCastle && b->IsAttackingOnCastle; }, 600));
  // The agent is off during the strikes, so the unit stands still; it has to come back on once the
  // gate has fallen.
  EXPECT_FALSE(a->agent->enabled());
  EXPECT_TRUE(Posing(a));
  // One line from each unit as its attack begins; a line for each blow would give more than two.
  int said = 0;
  for (const auto& line : log.Entries()) said += line.text == "Castle Attack" ? 1 : 0;
  EXPECT_EQ(said, 2);
  // 25 a blow from each, every 0.5 s: 60 falls on the third blow.
  ASSERT_TRUE(RunUntil([&] { return castle->castleHealth <= 0; }, 120));
  // The health runs past zero, 60, 35, 10, -15, so the value is kept for comparison instead of
  // expecting 0.
  const int fallen = castle->castleHealth;
  // Longer than the 0.5 s between swings, so the unit that did not strike last has also come round
  // and seen the fallen gate.
  Seconds(0.7f);  // the other's next swing finds it fallen too
  for (Target* unit : {a, b}) {
    EXPECT_TRUE(unit->agent->enabled());
    EXPECT_FALSE(Posing(unit));
    EXPECT_TRUE(unit->anim->IsInState("Idle"));
    EXPECT_NEAR(unit->agent->destination().x, 6.0f, 0.1f);
    EXPECT_NEAR(unit->agent->destination().z, 30.0f, 0.1f);
  }
  Seconds(1.0f);
  EXPECT_EQ(castle->castleHealth, fallen);  // no further blows
}

// ---- speed ---------------------------------------------------------------------------------------

using Speed = UnitTest;

TEST_F(Speed, DynamicSpeedSlowsTowardsTheCastleAndMudOverridesIt) {
  SetMode(Mode::WaveLevel);
  // Switched on before the release, because originalSpeed takes up the factor 1.5 at start.
  RemoteConfigLoader::SkardenLevels.DynamicSpeed = true;
  Target* unit = Released();
  EXPECT_FLOAT_EQ(unit->originalSpeed, 4.5f);  // the row's 3, times 1.5
  Frames(1);
  EXPECT_NEAR(unit->agent->speed, 4.5f, 0.05f);
  // The unit starts 20 from the castle, so 10 remain here, and 4.5 drops to 4.5 * 2 / 3 = 3.
  unit->agent->Warp({0.0f, 0.0f, 10.0f});  // half-way
  Frames(2);
  EXPECT_NEAR(unit->agent->speed, 3.0f, 0.1f);  // two thirds

  // Mud works on originalSpeed, not on the slowed speed: 4.5 * 0.5 = 2.25, where 3 * 0.5 would be
  // 1.5.
  unit->OnMudEnter(0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(unit->agent->speed, 2.25f);
  // The first factor holds until the exit; taking the new one would give 0.45.
  unit->OnMudEnter(0.1f);  // already in mud
  Frames(1);
  EXPECT_FLOAT_EQ(unit->agent->speed, 2.25f);
  // Leaving the mud restores originalSpeed at once, and the following frames bring back the
  // slowing by distance.
  unit->OnMudExit();
  EXPECT_FLOAT_EQ(unit->agent->speed, 4.5f);
  Frames(2);
  EXPECT_LT(unit->agent->speed, 3.2f);  // dynamic again

  Target* sure = MakeUnit();
  sure->ShouldIngoreMud = true;
  Release(sure);
  // Without dynamic speed the agent should run at exactly originalSpeed, so any effect of the mud
  // would show.
  RemoteConfigLoader::SkardenLevels.DynamicSpeed = false;
  sure->OnMudEnter(0.5f);
  Frames(2);
  EXPECT_FALSE(sure->isInMud);
  EXPECT_FLOAT_EQ(sure->agent->speed, sure->originalSpeed);
}

// ---- the special kinds -------------------------------------------------------------------------------

using Special = UnitTest;

TEST_F(Special, ADyingSuperBossReleasesItsHelpersIntoTheBattle) {
  SetMode(Mode::WaveLevel);
  Target* boss = MakeUnit();
  boss->IsSuperBoss = true;
  std::vector<eng::GameObject*> helpers;
  for (int i = 0; i < 3; ++i) {  // fewer than the 31 it calls: it stops and says so
    // Helpers wait switched off as children of the boss. They have to be detached when released,
    // or they would go with its corpse.
    eng::GameObject* helper = eng::CreateGameObject("Helper", boss->gameObject());
    helper->SetActive(false);
    boss->SmallHelperList.emplace_back(helper);
    helpers.push_back(helper);
  }
  Release(boss);
  // Starts as false so that both changes are visible: true during the roar at 1.05 s, and false
  // again by 1.35 s.
  boss->rb->isKinematic = false;
  eng::log::Capture log;
  boss->Hit(1000.0f, true);
  EXPECT_NE(boss->gameObject()->GetComponent<eng::Rigidbody>(), nullptr);  // kept for 6 s
  EXPECT_TRUE(boss->anim->IsInState("Roar"));
  Seconds(1.05f);
  EXPECT_TRUE(boss->rb->isKinematic);
  Seconds(0.3f);
  for (eng::GameObject* helper : helpers) {
    EXPECT_TRUE(helper->activeSelf());
    EXPECT_EQ(helper->parent(), nullptr);
    EXPECT_EQ(helper->scene(), eng::SceneManager::GetActiveScene());
  }
  EXPECT_TRUE(boss->SmallHelperList.empty());
  // Three helpers against 31 wanted must give a single warning, not one for each helper that is
  // lacking.
  int warned = 0;
  for (const auto& line : log.Entries()) warned += line.text.find("31 helpers") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warned, 1);
  EXPECT_FALSE(boss->rb->isKinematic);
}

TEST_F(Special, TheSpawnOnAttackLoopSmashesAndSpawnsWhileTheUnitLives) {
  // The builder captures the fixture and calls its MakeUnit, so it may run only while this test is
  // alive. Each instance holds two units, which is where the 2 added to TotalEnemy comes from.
  eng::Templates::Register({"T_Group", [this](eng::GameObject& group) {
                              group.AddComponent<EnemyGroupChecker>();
                              for (float x : {-1.0f, 1.0f}) {
                                Target* small = MakeUnit({.position = {x, 0.0f, 0.0f}});
                                small->gameObject()->SetParent(&group, false);
                                small->gameObject()->SetActive(true);
                              }
                            }});
  struct Case {
    bool killedAt7s;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.killedAt7s ? "killed" : "alive");
    SetUp();
    SetMode(Mode::WaveLevel);
    eng::GameObject* wall = eng::CreateGameObject("CastleWall");
    wall->tag = "Castle";
    wall->transform().localPosition = {0.0f, 0.0f, 20.0f};
    wall->AddComponent<eng::BoxCollider>();
    // Seen from the spawner at z = -10, near is 15 away and far is 35 away on the other side, so
    // the smash must kill the one and spare the other.
    Soldier* near = MakeSoldier({0.0f, 0.0f, 5.0f}, 100.0f);
    Soldier* far = MakeSoldier({0.0f, 0.0f, -45.0f}, 100.0f);
    // A kind without stats keeps its scale, so the group stays where it was placed.
    Target* spawner = MakeUnit({.kind = EnemyType::Giant, .position = {0.0f, 0.0f, -10.0f}, .agent = false});
    spawner->ShouldSpawnOnEveryAttack = true;
    spawner->IsSuperBoss = true;  // its corpse stays 6 s: long enough to reach the smash
    eng::GameObject* group = eng::Instantiate("T_Group", spawner->gameObject());
    // Local 2 from z = -10 gives world z = -8, the value checked below. At a scale of 0.75 it
    // would be -8.5.
    group->transform().localPosition = {0.0f, 0.0f, 2.0f};
    // Stays off beneath the spawner until the attack. The count at the end looks at the scene's
    // root objects, so a group still under the spawner is not included.
    group->SetActive(false);
    spawner->ObjectSpawnOnAttack = group;
    int spawned = 0;
    spawner->EventOnSpawn.AddListener([&spawned] { ++spawned; });
    Release(spawner);
    // Read after the release, so that the difference comes from the spawned group and not from the
    // spawner.
    const int before = progress->TotalEnemy;
    if (c.killedAt7s) {
      Seconds(7.0f);  // during the wait: the corpse would still be there at the smash
      spawner->Hit(1000.0f, true);
    }
    // Both cases end 11.5 s after the release (7 + 4.5 for the killed one), past the first smash
    // and before a second spawn.
    Seconds(11.5f - (c.killedAt7s ? 7.0f : 0.0f));
    EXPECT_EQ(spawned, c.killedAt7s ? 0 : 1);
    EXPECT_EQ(near->isAlive, c.killedAt7s);
    EXPECT_TRUE(far->isAlive);
    // The smash brings the castle from 1000 to 0 in one go; a spawner killed during the wait must
    // leave it untouched.
    EXPECT_EQ(castle->castleHealth, c.killedAt7s ? 1000 : 0);
    EXPECT_EQ(progress->TotalEnemy, before + (c.killedAt7s ? 0 : 2));
    int groups = 0;
    for (eng::GameObject* r : eng::SceneManager::GetActiveScene()->GetRootGameObjects()) {
      if (r->name != "T_Group") continue;
      ++groups;
      EXPECT_TRUE(r->activeInHierarchy());
      EXPECT_NEAR(r->transform().position().z, -8.0f, 1e-4f);
    }
    EXPECT_EQ(groups, c.killedAt7s ? 0 : 1);
  }
}

// Soldiers fighting units: wounds and death, the wave-level queue, archers' arrows, the hero's
// walk, card groups and saved upgrade steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "battle/CardSoldierGroup.h"
#include "battle/Soldier.h"
#include "battle/SoldierArrow.h"
#include "battle/SoldierUpgradation.h"
#include "cards/DeckCardMeleeConfig.h"
#include "platform/base/Random.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Template.h"

namespace {

constexpr const char* kArrow = "TestSoldierArrow";

// Adds soldiers, stationary units and an arrow count to the unit fixture. Tests that loop over
// modes or cases call SetUp again by hand, so whatever a pass needs, the mode included, has to be
// set after that call, and pointers from the former pass must not be used in the next.
class Soldiers : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    eng::Templates::Register({kArrow, [](eng::GameObject& arrow) { arrow.AddComponent<SoldierArrow>(); }});
  }

  // A soldier with a reach trigger; an archer gets a launch point named after the arrow template.
  Soldier* Fighter(glm::vec3 position, SoldierType type, float health = 100.0f, float damage = 10.0f,
                   float reach = 2.0f) {
    // Runs no frame itself, so a caller can still set further fields, such as OpponentsCanExit or
    // IsHero, before the soldier's first frame.
    eng::GameObject* go = eng::CreateGameObject("Fighter");
    go->tag = "Soldier";
    go->transform().localPosition = position;
    auto* trigger = go->AddComponent<eng::SphereCollider>();
    trigger->isTrigger = true;
    // The reach decides which units a soldier meets unaided: the default 2 takes in a unit 1 away,
    // 6 suits the archers, and 0.1 keeps an archer from finding a target by itself.
    trigger->radius = reach;
    auto* soldier = go->AddComponent<Soldier>();
    soldier->Health = health;
    soldier->Damage = damage;
    soldier->SoldierTypes = type;
    if (type == SoldierType::Archer) {
      eng::GameObject* launch = eng::CreateGameObject(kArrow, go);
      launch->transform().localPosition = {0.0f, 1.5f, 0.0f};
      soldier->ArrowTemplate = launch;
    }
    return soldier;
  }
  // A unit that stands still, released far off and moved in once it lives, as a walking unit
  // would come in.
  Target* StandingUnit(glm::vec3 position, float health = 1000.0f) {
    // At x = -100 the unit is far outside the reach of the fighters used here, so no contact
    // begins during its release. After the move the caller has to run a few frames for the trigger
    // to notice it.
    Target* unit = Released(
        {.kind = EnemyType::Base, .position = {-100.0f, 0.0f, 0.0f}, .agent = false, .health = health});
    unit->transform().localPosition = position;
    return unit;
  }
  static int ArrowsInFlight() {
    // Arrows lying idle in the pool add nothing, so the count can be 0 while clones exist.
    int n = 0;
    for (SoldierArrow* arrow : eng::FindObjectsOfType<SoldierArrow>()) n += arrow->InFlight() ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(Soldiers, ThirtyHealthHitForTwentyFiveTwiceDiesAndIsRemovedLater) {
  Soldier* soldier = Fighter({0.0f, 0.0f, 0.0f}, SoldierType::SwordMan, 30.0f);
  // The handle turns false once the soldier is removed, which the raw pointer could not tell.
  const eng::Handle<Soldier> handle(soldier);
  Frames(1);
  // Health is not clamped at zero: 30 - 25 = 5 leaves him alive, 5 - 25 = -20 kills him, and the
  // third hit leaves -20 rather than -45.
  soldier->DeductDamage(25);
  EXPECT_TRUE(soldier->isAlive);
  EXPECT_FLOAT_EQ(soldier->Health, 5.0f);
  soldier->DeductDamage(25);
  EXPECT_FALSE(soldier->isAlive);
  soldier->DeductDamage(25);  // later hits change nothing
  EXPECT_FLOAT_EQ(soldier->Health, -20.0f);
  // The two waits bracket the removal: the body is still there 1.4 s after death and gone by 1.6
  // s.
  Seconds(1.4f);
  ASSERT_TRUE(handle);
  Seconds(0.2f);
  EXPECT_FALSE(handle);
}

TEST_F(Soldiers, WaveLevelQueueTakesASeededRandomUnitWhenTheTargetFalls) {
  SetMode(Mode::WaveLevel);
  Soldier* soldier = Fighter({0.0f, 0.0f, 0.0f}, SoldierType::SwordMan, 1000.0f);
  Target* first = StandingUnit({0.0f, 0.0f, 1.0f}, 15.0f);
  Frames(3);
  // The first unit has to be the current target before the others arrive, so that they go into the
  // queue instead of being taken at once.
  ASSERT_TRUE(soldier->isAttcking);
  ASSERT_EQ(soldier->_currentTarget.Get(), first);
  Target* second = StandingUnit({1.0f, 0.0f, 0.0f});
  Target* third = StandingUnit({-1.0f, 0.0f, 0.0f});
  Frames(3);
  ASSERT_EQ(soldier->_toTarget.size(), 2u);
  EXPECT_TRUE(second->IsAttacking);  // struck back by the newcomers
  EXPECT_TRUE(third->IsAttacking);
  // The scripted number stands in for the random draw. The queue holds second at index 0 and third
  // at index 1, so a 1 picks third.
  eng::SharedRandom().ScriptInts({1});
  // Two blows of 10 fell the first (15 health); after the idle pause the pick is index 1.
  ASSERT_TRUE(RunUntil([&] { return !first->IsAlive; }, 200));
  // The rest of the swing (0.4 s) and the idle pause (0.5 s) come first.
  Seconds(0.8f);
  // At 0.8 s the 0.9 s of swing and pause are not yet over, so the dead unit is still the current
  // target; 0.2 s later the pick has been made.
  EXPECT_EQ(soldier->_currentTarget.Get(), first);
  Seconds(0.2f);
  EXPECT_EQ(soldier->_currentTarget.Get(), third);
  // The picked unit leaves the queue, and the one passed over moves up to index 0.
  ASSERT_EQ(soldier->_toTarget.size(), 1u);
  EXPECT_EQ(soldier->_toTarget[0].Get(), second);
  const float before = third->health;
  Seconds(1.4f);
  EXPECT_LT(third->health, before);
}

TEST_F(Soldiers, WaveLevelArcherSwitchesAtEachArrivalAndForgetsUnitsThatLeave) {
  SetMode(Mode::WaveLevel);
  Soldier* archer = Fighter({0.0f, 0.0f, 0.0f}, SoldierType::Archer, 100.0f, 10.0f, 6.0f);
  archer->OpponentsCanExit = true;
  Target* a = StandingUnit({0.0f, 0.0f, 4.0f});
  Frames(3);
  EXPECT_EQ(archer->_currentTarget.Get(), a);
  EXPECT_FALSE(a->IsAttacking);  // never engaged in melee
  Target* b = StandingUnit({3.0f, 0.0f, 0.0f});
  Frames(3);
  EXPECT_EQ(archer->_currentTarget.Get(), b);
  Target* c = StandingUnit({-3.0f, 0.0f, 0.0f});
  Frames(3);
  EXPECT_EQ(archer->_currentTarget.Get(), c);
  // The queue holds b and c, although c is also the current target. The first unit, a, is not in
  // it: once b leaves, c alone remains.
  ASSERT_EQ(archer->_toTarget.size(), 2u);
  // b walks out of reach: forgotten.
  b->transform().localPosition = {30.0f, 0.0f, 0.0f};
  Frames(3);
  ASSERT_EQ(archer->_toTarget.size(), 1u);
  EXPECT_EQ(archer->_toTarget[0].Get(), c);
  // Its arrows strike the current unit.
  Seconds(1.5f);
  EXPECT_LT(c->health, 1000.0f);
  // b was the current target for just a few frames, and no arrow shot in that time may have
  // reached it.
  EXPECT_FLOAT_EQ(b->health, 1000.0f);
}

TEST_F(Soldiers, RevampArcherHasOneArrowUnderWayOverAllItsLoops) {
  Soldier* archer = Fighter({0.0f, 0.0f, 0.0f}, SoldierType::Archer, 100.0f, 10.0f, 6.0f);
  Target* a = StandingUnit({0.0f, 0.0f, 4.0f});
  Target* b = StandingUnit({3.0f, 0.0f, 0.0f});
  // Sampling after each single frame catches even a short overlap of two arrows. The expected
  // maximum of exactly 1 also fails if the archer never shoots.
  int most = 0;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    most = std::max(most, ArrowsInFlight());
  }
  EXPECT_EQ(most, 1);
  // Arrows went to both units, and the pool reused its clones.
  const float dealt = (1000.0f - a->health) + (1000.0f - b->health);
  // At 10 damage an arrow, 30 means that at least three have landed between the two units.
  EXPECT_GE(dealt, 30.0f);
  EXPECT_LE(archer->ArrowPoolSize(), 2);
}

TEST_F(Soldiers, AnArrowWhoseUnitDiedInFlightOrAReissuedArrowDealsNothingStale) {
  // With a reach of 0.1 and the units 20 away, the archer finds no target unaided, so the
  // FireArrow calls below are the sole source of arrows.
  Soldier* archer = Fighter({0.0f, 0.0f, 0.0f}, SoldierType::Archer, 100.0f, 10.0f, 0.1f);
  Target* a = StandingUnit({0.0f, 0.0f, 20.0f}, 50.0f);
  Target* b = StandingUnit({0.0f, 0.0f, -20.0f}, 50.0f);
  archer->FireArrow(a);
  // Three frames are too few to cover 20 units, so the arrow is still on its way to a when it is
  // released.
  Frames(3);
  // The arrow is taken back mid-flight and shot again at b: only b is struck, once.
  for (SoldierArrow* arrow : eng::FindObjectsOfType<SoldierArrow>()) eng::Pool::Release(arrow->gameObject());
  archer->FireArrow(b);
  Seconds(0.6f);
  // The reissued arrow must have dropped its old target: a keeps its 50, while b loses one arrow's
  // 10 and not 20.
  EXPECT_FLOAT_EQ(a->health, 50.0f);
  EXPECT_FLOAT_EQ(b->health, 40.0f);
  EXPECT_EQ(archer->ArrowPoolSize(), 2);  // the prewarmed pair, no new clone
  // A unit dead before the arrow lands takes nothing more.
  archer->FireArrow(a);
  Frames(2);
  // The direct hit takes a from 50 to exactly 0, so an arrow that still counted would show as -10.
  a->Hit(50.0f, false);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(a->health, 0.0f);
}

TEST_F(Soldiers, NoBlowOrArrowLandsOnceTheGameIsOver) {
  for (Mode mode : {Mode::Revamp, Mode::WaveLevel}) {
    SCOPED_TRACE(mode == Mode::Revamp ? "revamp" : "wave-level");
    SetUp();
    SetMode(mode);
    // Set after SetUp and before anyone is created, so no swing or shot can already be under way
    // when the game ends.
    GameManager::IsGameOver = true;
    Fighter({0.0f, 0.0f, 0.0f}, SoldierType::SwordMan, 10000.0f);
    Target* struck = StandingUnit({0.0f, 0.0f, 1.0f});
    // The archer's pair stands 20 away from the swordsman's, beyond both reaches, so each soldier
    // can meet just his own unit.
    Fighter({20.0f, 0.0f, 0.0f}, SoldierType::Archer, 10000.0f, 10.0f, 6.0f);
    Target* shot = StandingUnit({20.0f, 0.0f, 4.0f});
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(struck->health, 1000.0f);
    EXPECT_FLOAT_EQ(shot->health, 1000.0f);
  }
}

TEST_F(Soldiers, AHeroWaitsForTheBattleThenFightsAndFindsANewUnit) {
  for (Mode mode : {Mode::Revamp, Mode::WaveLevel}) {
    SCOPED_TRACE(mode == Mode::Revamp ? "revamp" : "wave-level");
    SetUp();
    SetMode(mode);
    Soldier* hero = Fighter({0.0f, 0.0f, 0.0f}, SoldierType::Hero, 10000.0f, 20.0f, 1.5f);
    hero->IsHero = true;
    auto* walker = hero->gameObject()->AddComponent<eng::NavMeshAgent>();
    walker->SetEnabled(false);
    // The stopping distance of 1 is below the reach of 1.5, so the hero comes to rest with the
    // unit inside his trigger.
    walker->stoppingDistance = 1.0f;
    hero->agent = walker;
    // The nearest unit is unambiguous: first is 10 away from the hero, second about 17.9 (8
    // across, 16 along).
    Target* first = StandingUnit({0.0f, 0.0f, -10.0f}, 60.0f);
    Target* second = StandingUnit({8.0f, 0.0f, -16.0f}, 5000.0f);
    // Units are present but IsGameStart is not set, so for 2.5 s the hero must neither enable his
    // agent nor move.
    Seconds(2.5f);
    EXPECT_FALSE(walker->enabled());
    EXPECT_FLOAT_EQ(hero->transform().position().z, 0.0f);

    // The battle starts before any unit is listed: the hero looks again until one is.
    GameManager::IsGameStart = true;
    Seconds(3.0f);
    EXPECT_TRUE(walker->enabled());
    // The list is filled late on purpose of the check above: by now the hero has his agent on and
    // has already looked in vain.
    progress->TotalTargets = {eng::Handle<WaveTarget>(first), eng::Handle<WaveTarget>(second)};
    // It walks to the nearest unit and fells it (60 health, 20 a blow)...
    ASSERT_TRUE(RunUntil([&] { return !first->IsAlive; }, 900));
    // ...then heads for the other one and strikes it too.
    ASSERT_TRUE(RunUntil([&] { return second->health < 5000.0f; }, 900));
    EXPECT_NEAR(walker->destination().x, 8.0f, 1.0f);
    EXPECT_NEAR(walker->destination().z, -16.0f, 1.0f);
  }
}

TEST_F(Soldiers, AGroupOfFiveAtThreePointSevenShowsThreeWithTheCardsStats) {
  eng::GameObject* groupObject = eng::CreateGameObject("Group");
  auto* group = groupObject->AddComponent<CardSoldierGroup>();
  for (int i = 0; i < 5; ++i) {
    eng::GameObject* go = eng::CreateGameObject("Member", groupObject);
    group->_AllSoldiers.emplace_back(go->AddComponent<Soldier>());
  }
  DeckCardMeleeConfig card;
  // The curves are flat, so the values are the same wherever the 4 passed to Initialize is looked
  // up. The amount 3.7 is cut to 3; rounding would show four.
  card.AmountCurve = eng::Curve{{0.0f, 3.7f}, {10.0f, 3.7f}};
  card.DamageCurve = eng::Curve{{0.0f, 12.0f}, {10.0f, 12.0f}};
  card.HPCurve = eng::Curve{{0.0f, 90.0f}, {10.0f, 90.0f}};
  card.SpeedCurve = eng::Curve{{0.0f, 1.25f}, {10.0f, 1.25f}};
  group->Initialize(card, 4);
  EXPECT_EQ(group->ShownCount(), 3);
  for (int i = 0; i < 5; ++i) {
    Soldier* s = group->_AllSoldiers[static_cast<size_t>(i)].Get();
    // Members past the third are switched off and get none of the card's stats: their damage and
    // health stay 0 and their attack delay stays 0.5.
    EXPECT_EQ(s->gameObject()->activeSelf(), i < 3) << i;
    EXPECT_FLOAT_EQ(s->Damage, i < 3 ? 12.0f : 0.0f) << i;
    EXPECT_FLOAT_EQ(s->Health, i < 3 ? 90.0f : 0.0f) << i;
    EXPECT_FLOAT_EQ(s->_attackDelay, i < 3 ? 1.25f : 0.5f) << i;
  }
}

namespace {

// The three components sit on one game object, which owns them; these pointers are good only while
// that object lives.
struct PostSoldier {
  Soldier* soldier;
  SoldierUpgradation* upgrade;
  eng::Renderer* look;
};

// Builds a soldier with four upgrade steps, 0 to 3, saved under the given key. The stored step is
// not applied here but in the frames the caller runs next, so the store has to be filled before
// those.
PostSoldier UpgradableSoldier(const std::string& key) {
  eng::GameObject* go = eng::CreateGameObject("PostSoldier");
  auto* soldier = go->AddComponent<Soldier>();
  auto* look = go->AddComponent<eng::Renderer>();
  look->SetMaterial("Plain");
  auto* upgrade = go->AddComponent<SoldierUpgradation>();
  upgrade->PrefsName = key;
  upgrade->_soldier = soldier;
  upgrade->MeshRenderer = look;
  upgrade->Levels.resize(4);
  for (int step = 0; step < 4; ++step) {
    // The step is captured by value because the loop variable is gone when the listener runs. Step
    // 2 gives 100 + 50 * 2 = 200 health and 20 damage, step 3 gives 250 and 25.
    upgrade->Levels[static_cast<size_t>(step)].AddListener([upgrade, step] {
      upgrade->SetHealth(100 + 50 * step);
      upgrade->SetDamage(10 + 5 * step);
    });
    upgrade->LocalScale.emplace_back(1.0f + 0.1f * static_cast<float>(step));
  }
  upgrade->MaterialsLevelVise = {"", "Steel", "", "Gold"};
  return {soldier, upgrade, look};
}

}  // namespace

TEST_F(Soldiers, AnUpgradeFromStepTwoToThreeAppliesItAndStoresItBeforeTheFlush) {
  eng::Store().SetInt("SwordManUpgradeLevel", 2);
  // Saving here leaves the store with no pending change, so the later check on unsaved changes
  // concerns the upgrade's own writes.
  eng::Store().Save();
  const PostSoldier post = UpgradableSoldier("SwordManUpgradeLevel");
  const PostSoldier other = UpgradableSoldier("ArcherUpgradeLevel");
  Frames(2);
  EXPECT_EQ(post.upgrade->UpgradeIndex, 2);
  EXPECT_FLOAT_EQ(post.soldier->Health, 200.0f);
  EXPECT_EQ(post.look->material(), "Plain");  // step 2's empty entry keeps the material
  // Starting up at a stored step also marks the line as unlocked, under the key with "Unlocked"
  // appended.
  EXPECT_EQ(eng::Store().GetInt("SwordManUpgradeLevelUnlocked"), 1);

  EXPECT_EQ(SoldierUpgradation::GenericUpgrade("SwordManUpgradeLevel"), 1);
  EXPECT_EQ(post.upgrade->UpgradeIndex, 3);
  EXPECT_FLOAT_EQ(post.soldier->Health, 250.0f);
  EXPECT_FLOAT_EQ(post.soldier->Damage, 25.0f);
  EXPECT_EQ(post.look->material(), "Gold");
  EXPECT_FLOAT_EQ(post.soldier->transform().localScale.x, 1.3f);
  EXPECT_EQ(eng::Store().GetInt("SwordManUpgradeLevel"), 3);
  EXPECT_FALSE(eng::Store().HasUnsavedChanges());  // stored, then flushed
  EXPECT_EQ(other.upgrade->UpgradeIndex, 0);       // another line is left alone
}

TEST_F(Soldiers, AStoredStepOutsideTheListsUsesTheNearestStepWithOneWarning) {
  struct Case {
    int stored;
    int used;
  };
  // With steps 0 to 3, a stored -3 is raised to 0 and a stored 9 lowered to 3.
  for (const Case c : {Case{-3, 0}, Case{9, 3}}) {
    SCOPED_TRACE(c.stored);
    SetUp();
    eng::Store().SetInt("SpearmanUpgradeLevel", c.stored);
    // The capture opens before the soldiers exist, so it sees what they log at start. Two soldiers
    // share the bad key, yet one warning is expected, not two.
    eng::log::Capture log;
    const PostSoldier a = UpgradableSoldier("SpearmanUpgradeLevel");
    const PostSoldier b = UpgradableSoldier("SpearmanUpgradeLevel");
    Frames(2);
    EXPECT_EQ(a.upgrade->UpgradeIndex, c.used);
    EXPECT_EQ(b.upgrade->UpgradeIndex, c.used);
    EXPECT_FLOAT_EQ(a.soldier->Health, 100.0f + 50.0f * static_cast<float>(c.used));
    EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "SpearmanUpgradeLevel"));
    // An upgrade card for a line at its last step keeps the last step.
    SoldierUpgradation::GenericUpgrade("SpearmanUpgradeLevel");
    // From step 0 the card leads to 1; from step 3 the minimum holds it at 3, since there is no
    // fifth entry to apply.
    EXPECT_EQ(a.upgrade->UpgradeIndex, std::min(c.used + 1, 3));
  }
}

TEST_F(Soldiers, AUnitStruckBackByASoldierThatGoesMidFightLeavesTheFight) {
  for (Mode mode : {Mode::Revamp, Mode::WaveLevel}) {
    SCOPED_TRACE(mode == Mode::Revamp ? "revamp" : "wave-level");
    SetUp();
    SetMode(mode);
    Soldier* soldier = Fighter({0.0f, 0.0f, 0.0f}, SoldierType::SpearMan, 1000.0f);
    Target* unit = StandingUnit({0.0f, 0.0f, 1.0f});
    Seconds(0.5f);
    ASSERT_TRUE(unit->IsAttacking);
    // The soldier vanishes without dying, so the unit gets no death to react to and has to notice
    // that its opponent is gone. Both its fight flag and its pose must end.
    eng::Destroy(soldier->gameObject());
    Seconds(1.0f);
    EXPECT_FALSE(unit->IsAttacking);
    EXPECT_FALSE(unit->anim->GetBool("ShouldAttack"));
  }
}

TEST_F(Soldiers, AFallenSoldierStrikesNoMoreWhileItsBodyLies) {
  for (Mode mode : {Mode::Revamp, Mode::WaveLevel}) {
    SCOPED_TRACE(mode == Mode::Revamp ? "revamp" : "wave-level");
    SetUp();
    SetMode(mode);
    Soldier* soldier = Fighter({0.0f, 0.0f, 0.0f}, SoldierType::SwordMan, 1000.0f);
    Target* unit = StandingUnit({0.0f, 0.0f, 1.0f});
    Seconds(0.2f);
    soldier->DeductDamage(5000);
    // Read after the death, because a blow may already have landed in the first 0.2 s; from here
    // on the value must not change.
    const float health = unit->health;
    Seconds(1.4f);  // the body lies until 1.5 s
    EXPECT_FLOAT_EQ(unit->health, health);
  }
}

#include <vector>

#include "TurretFixture.h"
#include "core/BattleHooks.h"
#include "core/RemoteConfigLoader.h"
#include "platform/ui/Image.h"

namespace {

class GunSuper : public TurretTest {
 protected:
  void SetUp() override {
    TurretTest::SetUp();
    MakeTurret();
    eng::GameObject* gauge = eng::World::Create("PowerRoundSlider");
    gun->PowerRoundSlider = gauge->AddComponent<eng::ui::Image>();
    gun->PowerRoundSlider->SetFillAmount(0.0f);
    StartBattle();
  }

  // Holds a full drag right for n frames (the first is the press, which aims nothing).
  static void Drag(int frames) {
    Hold();
    DragTo({1.0f, 0.0f});
    Frames(frames);
  }
};

// PowerLimit[0] is 6 a second: 0.1 a frame while aiming.
TEST_F(GunSuper, AimingChargesTheGaugeThenSuperModeRunsItsTimeAndEverythingComesBack) {
  weaponCanvas::IsSuperWeaponUnlocked = true;
  gun->SuperArrowIndex = 2;
  Drag(6);
  EXPECT_NEAR(gun->PowerValue, 0.5f, 1e-3f);
  EXPECT_NEAR(gun->PowerRoundSlider->fillAmount(), 0.5f, 1e-3f);
  // The player's switch off freezes the charge; on again it goes on from there.
  gun->SuperArrowButton = false;
  Frames(20);
  EXPECT_NEAR(gun->PowerValue, 0.5f, 1e-3f);
  gun->SuperArrowButton = true;
  Frames(5);
  EXPECT_GE(gun->PowerValue, 1.0f);  // full in this frame; super mode starts on the next
  EXPECT_FALSE(gun->isSuperArrowActivated);
  Frames(1);
  EXPECT_TRUE(gun->isSuperArrowActivated);
  EXPECT_TRUE(gun->IsReseting);
  EXPECT_EQ(gun->ArrowIndex, 2);
  EXPECT_EQ(gun->PowerValue, 0.0f);
  EXPECT_EQ(gun->GunPowerVCam->priority(), Gun::kPowerViewPriority);
  EXPECT_FLOAT_EQ(gun->fireRate, 0.1f);
  Frames(60);
  EXPECT_EQ(gun->PowerValue, 0.0f);  // no charge during super mode
  EXPECT_GT(gun->PowerRoundSlider->fillAmount(), 0.0f);
  EXPECT_LT(gun->PowerRoundSlider->fillAmount(), 1.0f);  // emptying over TimeForSuperpower[2] = 2 s
  Lift();
  Frames(61);
  EXPECT_FALSE(gun->isSuperArrowActivated);
  EXPECT_FALSE(gun->IsReseting);
  EXPECT_EQ(gun->ArrowIndex, 0);
  EXPECT_EQ(gun->GunPowerVCam->priority(), 0);
  EXPECT_FLOAT_EQ(gun->fireRate, gun->GunFirerate);
  EXPECT_EQ(gun->PowerRoundSlider->fillAmount(), 0.0f);
  Frames(60);
  EXPECT_EQ(gun->PowerRoundSlider->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(GunSuper, ALockedSuperWeaponNeverCharges) {
  Drag(100);
  EXPECT_EQ(gun->PowerValue, 0.0f);
  EXPECT_FALSE(gun->isSuperArrowActivated);
}

// What one shot at "Orc" deals, by the arrow index in use: the ordinary arrow and the pooled
// Infinite one strike at release; a super arrow in super mode leaves it to its landing, 2 m short
// of the point, where its area (3 m) takes "Orc" and "Side" but not "Far".
TEST_F(GunSuper, SuperArrowsInSuperModeStrikeWhereTheyLandAndThePooledOnesAtRelease) {
  struct Case {
    const char* name;
    int superIndex;  // 0: no super mode
    bool pooled;
    std::vector<Blow> blows;
  };
  const Case cases[] = {
      {"ordinary", 0, true, {{"Orc", 30.0f, "Arrow"}}},
      {"Infinite", 3, true, {{"Orc", 30.0f, "Arrow"}}},
      {"Firring", 1, false, {{"Orc", 5000.0f, "SuperArrow"}, {"Side", 5000.0f, "SuperArrow"}}},
      {"Multi", 2, false, {{"Orc", 70.0f, "SuperArrow"}, {"Side", 70.0f, "SuperArrow"}}},
      {"TNT", 4, false, {{"Orc", 5000.0f, "SuperArrow"}, {"Side", 5000.0f, "SuperArrow"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Unit("Orc", {0.0f, 2.0f, 20.0f});
    Unit("Side", {2.0f, 2.0f, 20.0f});
    Unit("Far", {10.0f, 2.0f, 20.0f});
    gun->TimeForSuperpower[static_cast<std::size_t>(c.superIndex)] = 10.0f;
    if (c.superIndex != 0) {
      gun->SuperArrowIndex = c.superIndex;
      gun->StartSuperMode();
    }
    Hold();
    Frames(1);
    Lift();
    Frames(16);  // released
    const std::vector<Round*> arrows = Flying();
    ASSERT_EQ(arrows.size(), 1u);
    eng::GameObject* arrow = arrows[0]->gameObject();
    EXPECT_EQ(gun->Pooler->Size() == 1 && gun->Pooler->FreeCount() == 0, c.pooled);
    if (c.superIndex == 3) {
      EXPECT_EQ(glm::vec3(arrow->transform().localScale), glm::vec3(2.0f));
    }
    if (c.pooled) {
      EXPECT_EQ(Blows(), c.blows);  // at release
    }
    eng::Handle<eng::GameObject> flown = arrow;
    Frames(200);  // landed
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(Blows(), c.blows);
    Frames(100);  // 5 s after release a spawned arrow is gone, a pooled one waits in its pool
    EXPECT_EQ(static_cast<bool>(flown), c.pooled);
    TearDown();
  }
}

// The start sequence, on a turret just made.
using GunStart = TurretTest;

TEST_F(GunStart, TheStoredSuperArrowIsUsedOnlyWhenEveryListHasIt) {
  struct Case {
    int stored;  // -100: no key
    int index;
    int warnings;
  };
  const Case cases[] = {{-100, 1, 0}, {2, 2, 0}, {4, 4, 0}, {5, 1, 1}, {0, 1, 1}, {-3, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetUp();
    if (c.stored != -100) eng::Store().SetInt("EquippedSuperArrow", c.stored);
    MakeTurret();
    const eng::log::Capture log;
    Frames(61);
    EXPECT_EQ(gun->SuperArrowIndex, c.index);
    EXPECT_EQ(log.Count(eng::log::Level::Warning), c.warnings);
    // The weapon panel may set it later: super mode falls back the same way, without a second warning.
    gun->SuperArrowIndex = 9;
    gun->StartSuperMode();
    EXPECT_EQ(gun->ArrowIndex, 1);
    EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
    TearDown();
  }
}

TEST_F(GunStart, TheStartSequenceTakesTheShopsValuesInTheRevampMode) {
  for (bool revamp : {false, true}) {
    SCOPED_TRACE(revamp);
    SetUp();
    RemoteConfigLoader::RevampConfig.IsEnabled = revamp;
    MakeTurret();
    gun->GunFirerate = 0.4f;
    Frames(59);
    EXPECT_EQ(gun->fireRate, 0.0f);  // set after a second
    Frames(2);
    EXPECT_FLOAT_EQ(gun->fireRate, revamp ? BattleHooks::kDefaultFireRate : 0.4f);
    EXPECT_FLOAT_EQ(gun->Damage, revamp ? 50.0f : 30.0f);
    TearDown();
  }
}

TEST_F(GunSuper, TheBattleStartShrinksTheAimIconThenAllowsAiming) {
  eng::GameObject* iconObject = eng::World::Create("ShootArrowIcon");
  auto* icon = iconObject->AddComponent<eng::ui::Image>();
  iconObject->SetActive(false);
  gun->ShootArrowIcon = icon;
  gun->ShouldControlWork = false;
  BattleHooks::StartWeapon();
  EXPECT_TRUE(iconObject->activeSelf());
  EXPECT_FLOAT_EQ(icon->color.a, 0.1f);
  Frames(29);
  EXPECT_FALSE(gun->ShouldControlWork);
  Frames(1);
  EXPECT_TRUE(gun->ShouldControlWork);
  EXPECT_FLOAT_EQ(icon->color.a, 1.0f);
  EXPECT_FLOAT_EQ(icon->transform().localScale.x, 0.2214938f);
}

TEST_F(GunSuper, TheTurretIsAbsentOnceDestroyedAndLeavesOtherWeaponsHooksAlone) {
  EXPECT_EQ(Gun::Instance(), gun);
  EXPECT_EQ(BattleHooks::Turret(), turret);
  eng::Destroy(turret);
  EXPECT_EQ(Gun::Instance(), nullptr);
  EXPECT_EQ(BattleHooks::Turret(), nullptr);
  Frames(1);
  EXPECT_FALSE(BattleHooks::turret);
  EXPECT_FALSE(BattleHooks::startWeapon);
  // A card weapon that took the hooks before the turret went keeps them.
  MakeTurret();
  eng::GameObject* other = eng::World::Create("CardWeapon");
  BattleHooks::turret = [other] { return other; };
  eng::Destroy(turret);
  Frames(1);
  EXPECT_EQ(BattleHooks::Turret(), other);
  EXPECT_TRUE(BattleHooks::startWeapon == nullptr);
}

}  // namespace

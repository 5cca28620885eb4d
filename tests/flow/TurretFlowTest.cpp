// The bow turret in the game's own battle: it stands above the gate looking down the field,
// carries the view, gets its aim once the battle starts, and a finger held on the screen looses
// arrows at the ground the aim ray meets.
#include "FlowFixture.h"
#include "content/Battlefield.h"
#include "core/BattleHooks.h"
#include "core/UIManager.h"
#include "platform/audio/FeedbackPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/render/CameraRig.h"
#include "weapons/Gun.h"
#include "weapons/Round.h"

namespace {

TEST_F(FlowTest, TheTurretLooksDownTheFieldAndAHeldFingerShootsAtTheGround) {
  ASSERT_NE(StartBattle(), nullptr);
  for (int i = 0; i < 600 && !GameManager::IsGameStart; ++i) eng::Engine::Frame();
  ASSERT_TRUE(GameManager::IsGameStart);
  Gun* gun = Gun::Instance();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(BattleHooks::Turret(), gun->gameObject());
  EXPECT_EQ(gun->gameObject()->scene()->name(), "GamePlay");
  EXPECT_GT(UIManager::YawOf(*gun->gameObject()), 100.0f);  // facing the enemies: no warning
  Frames(61);
  EXPECT_TRUE(gun->ShouldControlWork);
  ASSERT_NE(eng::CameraRig::ActiveCamera(), nullptr);
  EXPECT_EQ(eng::CameraRig::ActiveCamera()->name(), "fpsCam");

  auto* feedback = GameManager::Instance()->gameObject()->GetComponent<eng::FeedbackPlayer>();
  ASSERT_NE(feedback, nullptr);
  eng::driver::FeedPress(0.5f, 0.5f);
  Frames(30);
  eng::driver::FeedRelease();
  Frames(2);
  ASSERT_TRUE(gun->hit.collider);
  EXPECT_EQ(gun->hit.collider->gameObject()->layer, content::battlefield::kAimGroundLayer);
  // Down the field, between the castle and the enemies' start.
  EXPECT_LT(gun->hit.point.z, content::battlefield::kCastlePosition.z - 20.0f);
  EXPECT_GT(gun->hit.point.z, content::battlefield::kStartPosition.z);
  EXPECT_EQ(feedback->playCount(), 1);  // one shot every 1/3 s, the first after the draw
  const std::vector<Round*> arrows = eng::FindObjectsOfType<Round>();
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0]->gameObject()->scene()->name(), "GamePlay");
  EXPECT_EQ(arrows[0]->hitPoint, gun->hit.point);
}

}  // namespace

namespace {

// The HUD's warning button turns the turret back to the enemies with aiming off, then takes that
// heading as the drag's base and gives aiming back; the win panel takes aiming away.
TEST_F(FlowTest, TheWarningTurnsTheTurretBackAndTheWinPanelStopsItsAim) {
  ASSERT_NE(StartBattle(), nullptr);
  for (int i = 0; i < 600 && !GameManager::IsGameStart; ++i) eng::Engine::Frame();
  Frames(61);
  Gun* gun = Gun::Instance();
  ASSERT_TRUE(gun && gun->ShouldControlWork);
  gun->transform().SetEulerAngles({10.0f, 40.0f, 0.0f});  // facing away
  UIManager* hud = UIManager::Instance();
  hud->OnWarningButtonClick();
  Frames(1);
  EXPECT_FALSE(gun->ShouldControlWork);
  Frames(31);
  EXPECT_TRUE(gun->ShouldControlWork);
  EXPECT_NEAR(UIManager::YawOf(*gun->gameObject()), hud->CamOnWarning.y, 1e-3f);
  EXPECT_NEAR(gun->CurrentRotation.y, hud->CamOnWarning.y, 1e-3f);

  hud->ShowGameWinPanel(5.0f);
  EXPECT_FALSE(gun->ShouldControlWork);
  EXPECT_FALSE(GameManager::IsGameStart);
}

}  // namespace

// The castle in the real battle content: hits reach the HUD's counter, the fall cuts to the door
// camera and loses the level, and a revive stands the gate up again.
#include "FlowFixture.h"
#include "battle/BreakableWalls.h"
#include "battle/CastleContoller.h"
#include "content/Castle.h"
#include "core/CardEvents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "progression/XPManager.h"

namespace {

// A missing widget gives "?", which matches no expected number, so the comparison fails with a
// readable value instead of a null dereference.
std::string Counter() {
  eng::ui::RectTransform* widget = eng::ui::FindWidget(content::kCastleHealthPath);
  return widget ? widget->gameObject()->GetComponent<eng::ui::Text>()->text : "?";
}

}  // namespace

TEST_F(FlowTest, TheCastleFallsToTheDoorCameraAndARevivePutsItBack) {
  ASSERT_NE(StartBattle(), nullptr);
  Frames(3);  // the HUD presses Play
  CastleContoller* castle = CastleContoller::Instance();
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->castleHealth, 500);
  EXPECT_EQ(Counter(), "500");
  ASSERT_FALSE(castle->DoorBody.empty());
  EXPECT_FALSE(eng::FindObjectsOfType<BreakableWalls>().empty());
  // Taken before the first hit, because the fall switches the active camera and the revive has to
  // bring this one back.
  const std::string battleCamera = eng::CameraRig::ActiveCamera()->name();

  // 500 - 120.5 leaves 379.5 and the counter shows 380, so the fraction is not simply cut off.
  castle->DedcutHealth(120.5f);
  EXPECT_EQ(Counter(), "380");
  castle->DedcutHealth(1000.0f);
  EXPECT_EQ(Counter(), "0");
  Frames(1);
  EXPECT_EQ(eng::CameraRig::ActiveCamera()->name(), "DoorCamera");
  // The loss is announced after a wait of one second, 60 frames; 70 leave a margin and give the
  // plank time to drop.
  Frames(70);
  EXPECT_EQ(Count("OnGameLost"), 1);
  const DoorParts& top = castle->DoorBody.back();
  eng::Rigidbody* plank = top.rigid.Get();
  EXPECT_LT(plank->gameObject()->transform().position().y, top.pos.y - 1.0f);  // fell

  GameManager::Instance()->RVUsed();
  Frames(1);
  EXPECT_EQ(Counter(), "500");
  EXPECT_EQ(plank->gameObject()->transform().position(), top.pos);
  EXPECT_EQ(eng::CameraRig::ActiveCamera()->name(), battleCamera);
  EXPECT_FALSE(GameManager::IsGameOver);
}

TEST_F(FlowTest, TheSceneryShowsTheModelOfTheCastleLevelAndSwapsItOnALevelUp) {
  eng::Store().SetInt("ZQ_XPSave_Level", 1);  // the experience manager reads it at start-up
  ASSERT_NE(StartBattle(), nullptr);
  ASSERT_NE(XPManager::Instance(), nullptr);
  Frames(3);
  // Looks the parent up afresh on each call, since a level-up replaces the child. Exactly one
  // child is required, so an old model left beside the new one reads as "none" and fails too.
  auto model = [] {
    eng::Scene* visuals = eng::SceneManager::GetSceneByName("GameVisuals");
    if (!visuals) return std::string("no scenery");
    for (eng::GameObject* root : visuals->GetRootGameObjects())
      if (eng::GameObject* parent = root->Find("Castle/LevelModel"))
        return parent->childCount() == 1 ? parent->GetChild(0)->name : std::string("none");
    return std::string("no parent");
  };
  // The stored level counts from 0, so 1 selects the second model.
  EXPECT_EQ(model(), "CastleLevel2");
  XPManager::Instance()->Save.SetLevel(9);  // beyond the last template
  CardEvents::ShowOnLevelUpAnim();
  Frames(1);
  EXPECT_EQ(model(), "CastleLevel4");
}

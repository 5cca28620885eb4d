// The motion helpers the content puts on its widgets and props.
#include <gtest/gtest.h>

#include "content/Battlefield.h"
#include "content/Motion.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/UIScaleFeedback.h"

namespace {

class MotionContentTest : public ::testing::Test {
 protected:
  // The reset on both sides of a test keeps its objects and running motions away from the next
  // one.
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
  }
  void TearDown() override { eng::Engine::Reset(); }
  // Motions advance as the engine runs frames. The tests count 60 frames to a second, so 24 frames
  // stand for 0.4 s.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
};

TEST_F(MotionContentTest, AClickedButtonJumpsAndSettlesBackAndOneWithoutAButtonIsReported) {
  eng::GameObject* go = eng::CreateGameObject("PlayButton");
  auto* button = go->AddComponent<eng::ui::Button>();
  content::AddButtonFeedback(*go);
  EXPECT_EQ(go->transform().localScale.x, 1.0f);  // nothing until pressed
  ASSERT_TRUE(button->Click());
  // No frame has run since the click, so the jump to 1.2 is immediate and only the way back takes
  // time.
  EXPECT_EQ(go->transform().localScale.x, 1.2f);
  Frames(24);  // 0.4 s
  EXPECT_EQ(go->transform().localScale.x, 1.0f);

  // Opened after the button part, so the warning can only come from the label. A missing Button is
  // no failure: the call still returns a non-null result.
  eng::log::Capture log;
  eng::GameObject* label = eng::CreateGameObject("Label");
  EXPECT_NE(content::AddButtonFeedback(*label), nullptr);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "AddButtonFeedback: \"Label\" has no Button"));
}

TEST_F(MotionContentTest, ShownWidgetsPopAndFadeInAfterTheirDelay) {
  eng::GameObject* panel = eng::CreateGameObject("Panel");
  // Hidden before the motions are added, so that showing the panel is what starts them.
  panel->SetActive(false);
  content::AddEntryPop(*panel, 0.2f);
  content::AddFadeIn(*panel);  // adds the group it fades
  panel->SetActive(true);
  auto* group = panel->GetComponent<eng::ui::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // Checked before a frame runs: the panel must already be at zero when shown, or it would flash
  // at full size during the delay.
  EXPECT_EQ(panel->transform().localScale.x, 0.0f);
  EXPECT_EQ(group->alpha, 0.0f);
  Frames(12);  // 0.2 s: the pop has not begun
  EXPECT_EQ(panel->transform().localScale.x, 0.0f);
  // That makes 36 frames, or 0.6 s, since the panel was shown: 0.2 s of delay and 0.4 s for the
  // pop. The exact comparisons need both motions to land on their end value.
  Frames(24);
  EXPECT_EQ(panel->transform().localScale.x, 1.0f);
  EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(MotionContentTest, TheBattlesCloudsDriftAcrossTheSky) {
  content::BuildBattleScenery();
  eng::GameObject* scenery = nullptr;
  for (eng::GameObject* go : eng::SceneManager::GetActiveScene()->GetRootGameObjects())
    if (go->name == "Scenery") scenery = go;
  ASSERT_NE(scenery, nullptr);
  eng::GameObject* sky = scenery->Find("Sky");
  ASSERT_NE(sky, nullptr);
  ASSERT_GE(sky->childCount(), 2);
  eng::GameObject* cloud = sky->GetChild(0);
  const float startX = cloud->transform().localPosition.x;
  // Two seconds of drift: x has to grow while the height stays exactly where it was.
  Frames(120);
  EXPECT_GT(cloud->transform().localPosition.x, startX);
  EXPECT_EQ(cloud->transform().localPosition.y, 26.0f);
}

}  // namespace

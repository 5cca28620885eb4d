/*
 * Checks two things that outlast a single step of the flow. The scenery scene is hidden, not
 * unloaded, when the player goes back to the map, and the next battle shows it again without a
 * second load. The loading overlay can have opposite fades running at once, and the one that
 * completes last settles whether it blocks touches.
 */
#include "FlowFixture.h"
#include "core/LevelMapController.h"
#include "core/Loading.h"
#include "platform/render/RenderSettings.h"

namespace {

// Counts load calls by scene name, including those of scenes since unloaded, so a count of 1 after
// two battles proves the reuse.
int LoadsOf(const std::string& name) {
  int n = 0;
  for (const auto& call : eng::SceneManager::LoadedScenes()) n += call->name() == name ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(FlowTest, ASecondBattleReusesTheHiddenScenery) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  int returned = 0;
  GameEvents::OnReturnToMap.Subscribe(
      nullptr, [&returned] { ++returned; }, &kKey);
  // The pointer is kept because a reloaded scene would have the same name but be another object.
  eng::Scene* scenery = eng::SceneManager::GetSceneByName("GameVisuals");
  ASSERT_NE(scenery, nullptr);

  gm->OnNextClick();  // the level-map mode goes back to the map
  Frames(10);
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(eng::SceneManager::GetSceneByName("GamePlay"), nullptr);
  EXPECT_EQ(eng::SceneManager::GetSceneByName("GameVisuals"), scenery);
  for (eng::GameObject* root : scenery->GetRootGameObjects()) EXPECT_FALSE(root->activeSelf());
  // Fog is static render state rather than part of the scene's objects, so hiding the roots does
  // not settle it and it is checked on its own.
  EXPECT_TRUE(eng::RenderSettings::fog);
  EXPECT_EQ(eng::RenderSettings::fogMode, eng::FogMode::Linear);
  EXPECT_EQ(eng::RenderSettings::fogStartDistance, 125.0f);
  EXPECT_EQ(eng::RenderSettings::fogEndDistance, 225.0f);

  LevelMapController::Instance()->LoadLevel();
  Frames(15);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(LoadsOf("GameVisuals"), 1);
  EXPECT_EQ(eng::SceneManager::GetSceneByName("GameVisuals"), scenery);
  for (eng::GameObject* root : scenery->GetRootGameObjects()) EXPECT_TRUE(root->activeSelf());
}

TEST_F(FlowTest, TheLastFadeToCompleteDecidesWhetherTheOverlayBlocks) {
  ASSERT_NE(StartBattle(), nullptr);
  Loading* loading = Loading::Instance();
  ASSERT_NE(loading, nullptr);
  eng::ui::CanvasGroup* group = loading->_group.Get();
  // Lets the fades of the battle's own start finish, so they cannot complete among the pairs
  // started below.
  Frames(30);
  for (bool lastShows : {false, true}) {
    // The opposite fade starts first and the wanted one second. With lastShows false that is Show,
    // then Hide, and the overlay must end at alpha 0 and let touches through.
    lastShows ? loading->Hide() : loading->Show();
    lastShows ? loading->Show() : loading->Hide();
    Frames(10);  // both complete in the same frame, the newer one last
    EXPECT_EQ(group->blocksRaycasts, lastShows);
    EXPECT_EQ(group->interactable, lastShows);
    EXPECT_EQ(group->alpha, lastShows ? 1.0f : 0.0f);
  }
}

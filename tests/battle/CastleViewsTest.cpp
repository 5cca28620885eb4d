// The castle's health counter, its level-up bounce and its model per castle level.
#include <string>
#include <vector>

#include "CastleFixture.h"
#include "battle/CastleHealthBar.h"
#include "battle/CastleLevelBounce.h"
#include "battle/CastleVisualHandler.h"
#include "core/CardEvents.h"
#include "core/UIEvents.h"
#include "platform/scene/Template.h"

namespace {

// The text and the component that writes it sit on one object, so destroying the text's object
// takes the component with it.
eng::ui::Text* AddCounter() {
  eng::GameObject* go = eng::CreateGameObject("CastleHealth");
  auto* text = go->AddComponent<eng::ui::Text>();
  go->AddComponent<CastleHealthBar>()->_counter = text;
  return text;
}

}  // namespace

// The counter has two sources. While the castle stands, a hit shows its pool: 10 - 3 = 7, then 7 -
// 30 = -23, shown as 0. The main menu shows the shop's 40 although the pool is still at 7, and a
// revive refills the pool from the shop.
TEST_F(CastleTest, TheCounterFollowsThePoolNeverBelowZeroAndTheShopWithoutACastle) {
  eng::ui::Text* counter = AddCounter();
  Frames(1);
  EXPECT_EQ(counter->text, "10");
  castle->DedcutHealth(3.0f);
  EXPECT_EQ(counter->text, "7");
  fullHealth = 40;
  UIEvents::ShowMainMenu();  // the home screen shows the shop's full health
  EXPECT_EQ(counter->text, "40");
  castle->DedcutHealth(30.0f);
  EXPECT_EQ(counter->text, "0");  // the pool stands at -23
  gm->RVUsed();
  EXPECT_EQ(counter->text, "40");

  eng::Destroy(castle->gameObject());
  fullHealth = 55;
  CardEvents::ShowOnLevelUp();
  EXPECT_EQ(counter->text, "55");
  eng::Destroy(counter->gameObject());
  Frames(1);
  CardEvents::ShowOnLevelUp();                            // unsubscribed: nothing reaches the gone counter
  EXPECT_EQ(GameEvents::OnCastleDamageTaken.Count(), 1);  // the fixture's own
}

TEST_F(CastleTest, ALevelUpBouncesTheCastleBackToItsOwnScale) {
  eng::GameObject* model = eng::CreateGameObject("Model");
  model->transform().localScale = {2.0f, 3.0f, 2.0f};
  // Target is assigned inside the build block so that it is already set when the component's Awake
  // runs.
  eng::World::BeginBuild();
  eng::CreateGameObject("Bounce")->AddComponent<CastleLevelBounce>()->Target = model;
  eng::World::EndBuild();
  CardEvents::ShowOnLevelUpAnim();
  EXPECT_EQ(glm::vec3(model->transform().localScale), glm::vec3(0.0f));
  Frames(29);  // still waiting out the first half second
  EXPECT_EQ(glm::vec3(model->transform().localScale), glm::vec3(0.0f));
  // This bounce begins while the model is at scale 0 and must still end at (2, 3, 2), so the
  // model's own scale has to be kept from before the first one rather than read at each level-up.
  CardEvents::ShowOnLevelUpAnim();  // a second level-up starts it again
  Frames(40);
  EXPECT_GT(model->transform().localScale.y, 0.0f);
  Frames(25);
  EXPECT_EQ(glm::vec3(model->transform().localScale), glm::vec3(2.0f, 3.0f, 2.0f));
}

// Adds a visual handler, its parent object, its level-up effect and counters on the two camera
// hooks. SetUp does not zero the counters, so a test that runs several cases cannot rely on them.
class CastleModelTest : public CastleTest {
 protected:
  eng::GameObject* parent = nullptr;
  eng::GameObject* fx = nullptr;
  int cameraOn = 0;
  int cameraOff = 0;

  // Registers empty templates named from Castle_1 up, so level 0 matches Castle_1. A test that
  // wants a model sets the castleLevel hook before calling this, because the handler picks its
  // model while the build block ends, without a frame.
  CastleVisualHandler* AddHandler(int templates) {
    std::vector<std::string> names;
    for (int i = 0; i < templates; ++i) {
      names.push_back(std::string("Castle_").append(std::to_string(i + 1)));
      eng::Templates::Register({names.back(), [](eng::GameObject&) {}});
    }
    BattleHooks::activateCastleCamera = [this] { ++cameraOn; };
    BattleHooks::deactivateCardCameras = [this] { ++cameraOff; };
    parent = eng::CreateGameObject("CastleParent");
    parent->transform().localPosition = {0.0f, 0.0f, 52.0f};
    fx = eng::CreateGameObject("LevelUpFX");
    eng::World::BeginBuild();  // fields in place before its Awake, as content builds it
    eng::GameObject* go = eng::World::Create("CastleVisuals");
    auto* handler = go->AddComponent<CastleVisualHandler>();
    handler->CastleParent = parent;
    handler->Castles = names;
    handler->LevelUpFX = fx;
    eng::World::EndBuild();
    return handler;
  }

  // Gives a name only when there is exactly one model, so an old one left beside the new one fails
  // the comparison as well.
  std::string Model() const { return parent->childCount() == 1 ? parent->GetChild(0)->name : "?"; }
};

// No castleLevel hook is set here. The handler is already destroyed when AddHandler returns, so
// its pointer is passed to IsDestroyed and not used otherwise.
TEST_F(CastleModelTest, WithoutACastleLevelTheHandlerRemovesItself) {
  CastleVisualHandler* handler = AddHandler(3);
  EXPECT_TRUE(eng::IsDestroyed(handler));
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_TRUE(fx->activeSelf());
  CardEvents::ShowOnLevelUpAnim();
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_EQ(cameraOn, 0);
}

TEST_F(CastleModelTest, TheModelIsTheLevelsTemplateAndTheLastOneBeyond) {
  struct Case {
    int level;
    const char* model;
  };
  // With five templates the level is held to the indices 0 to 4: 2 gives Castle_3, 7 gives
  // Castle_5 and -1 gives Castle_1.
  for (const Case& c :
       {Case{0, "Castle_1"}, Case{2, "Castle_3"}, Case{7, "Castle_5"}, Case{-1, "Castle_1"}}) {
    SCOPED_TRACE(c.level);
    SetUp();
    BattleHooks::castleLevel = [&c] { return c.level; };
    CastleVisualHandler* handler = AddHandler(5);
    EXPECT_EQ(Model(), c.model);
    EXPECT_EQ(handler->CurrentCastle.Get(), parent->GetChild(0));
    EXPECT_EQ(parent->GetChild(0)->transform().position(), glm::vec3(0.0f, 0.0f, 52.0f));
    EXPECT_FALSE(fx->activeSelf());
    TearDown();
  }
}

TEST_F(CastleModelTest, ALevelUpSwapsTheModelGrowsItInAndGivesTheCameraBack) {
  int level = 1;
  // The hook refers to the local variable, so raising it below is what the next level-up reads.
  BattleHooks::castleLevel = [&level] { return level; };
  CastleVisualHandler* handler = AddHandler(3);
  eng::Handle<eng::GameObject> before = handler->CurrentCastle;
  level = 2;
  CardEvents::ShowOnLevelUpAnim();
  // The handle is empty straight after the event: the old model goes at once, not on a later
  // frame.
  EXPECT_FALSE(before);
  eng::GameObject* model = handler->CurrentCastle.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name, "Castle_3");
  EXPECT_EQ(glm::vec3(model->transform().localScale), glm::vec3(0.0f));
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_EQ(cameraOn, 1);
  Frames(75);  // 1.25 s: grown
  EXPECT_EQ(glm::vec3(model->transform().localScale), glm::vec3(1.0f));
  // The camera is handed back after the model has grown, somewhere between 1.25 s and 3.25 s.
  EXPECT_EQ(cameraOff, 0);
  Frames(120);  // 3.25 s in all
  EXPECT_EQ(cameraOff, 1);
  EXPECT_FALSE(fx->activeSelf());
}

TEST_F(CastleModelTest, NoTemplatesWarnsAndPlacesNothing) {
  // A level is given, so the handler does not remove itself for want of one and gets as far as the
  // empty list.
  BattleHooks::castleLevel = [] { return 0; };
  eng::log::Capture log;
  AddHandler(0);
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "Castles"));
}

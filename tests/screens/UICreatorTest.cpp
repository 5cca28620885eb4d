// The screen creator: which templates it makes, in which order, under which parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseScreen.h"
#include "core/RemoteConfigLoader.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "screens/UICreator.h"

namespace {

// Recorders have no link to the fixture, so they write to this shared list, and SetUp has to clear
// it before each test.
std::vector<std::string> awoken;  // names of the objects whose Recorder woke, in order

class Recorder : public eng::Component {
 public:
  void Awake() override { awoken.push_back(gameObject()->name); }
};

// Pairs a kind with a named template whose function fills in the new root when the screen is made.
// The function runs after this call has returned, so it holds the type by value. The child is
// there to show that tags reach below the root.
ScreenTemplate Screen(::ScreenType type, const char* name) {
  return {type, {name, [type](eng::GameObject& root) {
                   root.AddComponent<BaseScreen>()->ScreenType = type;
                   root.AddComponent<Recorder>();
                   eng::CreateGameObject("Child", &root);
                 }}};
}

class UICreatorTest : public ::testing::Test {
 protected:
  UICreator* creator = nullptr;

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    awoken.clear();
    eng::GameObject* root = eng::CreateGameObject("UICreator");
    root->tag = "UI";
    creator = root->AddComponent<UICreator>();
    using enum ::ScreenType;
    // This order differs from that of the templates on purpose: the top bar is listed last here
    // but its template comes first, so the result shows which of the two lists decides.
    creator->_screenTypeOrder = {GamePlayScreen, HomeScreen, WinScreen, TopBar};
    creator->_screenTemplates = {Screen(TopBar, "Top"), Screen(WinScreen, "WinFirst"),
                                 Screen(WinScreen, "WinSecond"), Screen(GamePlayScreen, "Play")};
    // Only the win screen has a template here, so in the wave-level mode the other three kinds are
    // skipped and not taken from the normal list.
    creator->_waveLevelScreenTemplates = {Screen(WinScreen, "WaveWin")};
    creator->_managersToCreate = {
        {"Manager", [](eng::GameObject& manager) { manager.AddComponent<Recorder>(); }}};
    creator->_highlightTutorial = {"Highlight", [](eng::GameObject&) {}};
  }
  // The wave-level test switches on a static setting, which would otherwise carry over into the
  // next test.
  void TearDown() override { eng::Engine::Reset(); }  // the remote slots too

  std::vector<std::string> Children() const {
    std::vector<std::string> names;
    for (const eng::GameObject* child : creator->gameObject()->children()) names.push_back(child->name);
    return names;
  }
};

TEST_F(UICreatorTest, MakesTheFirstTemplateOfEachListedKindInOrderThenTheHighlight) {
  eng::CreateGameObject("Authored", creator->gameObject());  // already under the creator
  creator->InstantiateAllScreens();
  // The home screen has no template: skipped. Of the two win screens only the first is made.
  EXPECT_EQ(Children(), (std::vector<std::string>{"Authored", "Play", "WinFirst", "Top", "Highlight"}));
  // Neither the child that was there before nor the highlight counts as a screen.
  ASSERT_EQ(creator->Screens().size(), 3u);
  EXPECT_EQ(creator->Screens()[0]->name, "Play");
  EXPECT_EQ(creator->Screens()[2]->name, "Top");
  EXPECT_EQ(awoken, (std::vector<std::string>{"Play", "WinFirst", "Top"}))
      << "no manager outside the wave-level mode";
  // Tags reach the screens' own children.
  EXPECT_EQ(creator->gameObject()->Find("WinFirst/Child")->tag, "UI");
  EXPECT_EQ(creator->gameObject()->Find("Highlight")->tag, "UI");
}

TEST_F(UICreatorTest, TheWaveLevelModeUsesOnlyItsListAfterMakingTheManagersAtTheTopLevel) {
  // The mode has to be on before the screens are made, as it decides which list they come from.
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  creator->InstantiateAllScreens();
  EXPECT_EQ(Children(), (std::vector<std::string>{"WaveWin", "Highlight"}));
  // The managers wake before the first screen does, so a screen can find them in its own Awake.
  EXPECT_EQ(awoken, (std::vector<std::string>{"Manager", "WaveWin"}));
  const auto managers = eng::FindObjectsOfType<Recorder>();
  ASSERT_FALSE(managers.empty());
  // The screens have the creator as parent, so a null parent also shows that the one in front is
  // the manager.
  EXPECT_EQ(managers.front()->gameObject()->parent(), nullptr);
}

}  // namespace

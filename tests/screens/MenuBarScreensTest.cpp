// The menu bars' own rules: when they show at start-up, and what a tutorial tap on a tab does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CardEvents.h"
#include "core/DataManager.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/BottomBarScreen.h"
#include "screens/TopBarScreen.h"

namespace {

namespace ui = eng::ui;

class MenuBarScreensTest : public ::testing::Test {
 protected:
  std::vector<std::string> calls;  // deck events and tab clicks, in order
  BottomBarScreen* bottom = nullptr;
  TopBarScreen* top = nullptr;

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    CardEvents::OnDeckScreen.Subscribe(
        nullptr, [this](bool deck) { calls.push_back(deck ? "deck event" : "home event"); }, &calls);
    top = eng::CreateGameObject("TopBarScreen")->AddComponent<TopBarScreen>();
    eng::GameObject* root = eng::CreateGameObject("BottomBarScreen");
    root->SetActive(false);  // built as a template builds it: fields first, hooks after
    bottom = root->AddComponent<BottomBarScreen>();
    bottom->_homeButton = Tab("HomeButton", "home click");
    bottom->_shopButton = Tab("DeckButton", "deck click");
    root->SetActive(true);
  }
  void TearDown() override { eng::Engine::Reset(); }

  ui::RectTransform* Tab(const char* name, const char* call) {
    eng::GameObject* go = eng::CreateGameObject(name, bottom->gameObject());
    go->AddComponent<ui::Button>()->onClick.AddListener([this, call] { calls.emplace_back(call); });
    return go->AddComponent<ui::RectTransform>();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
};

TEST_F(MenuBarScreensTest, TheBottomBarWaitsForTheMenuWhileTheTopBarShowsAtOnce) {
  Frames(3);
  EXPECT_TRUE(top->gameObject()->activeSelf());
  EXPECT_FALSE(bottom->gameObject()->activeSelf()) << "no menu yet";
  UIEvents::ShowMainMenu();
  Frames(2);  // the bottom bar starts now, and shows itself again
  EXPECT_TRUE(bottom->gameObject()->activeSelf());
  UIEvents::ShowGameUI();
  EXPECT_FALSE(top->gameObject()->activeSelf());
  EXPECT_FALSE(bottom->gameObject()->activeSelf());
}

TEST_F(MenuBarScreensTest, ATutorialTapActsAsATapOnTheTab) {
  UIEvents::ShowMainMenu();
  DataManager::SetShouldShowWeaponTutorial(true);
  // No highlight overlay exists: the steps themselves do nothing.
  UIEvents::ShowGoToDeckTutorial();
  UIEvents::ShowReturnToMainTutorial();
  EXPECT_TRUE(calls.empty());

  bottom->OnDeckTutorialTapped();
  EXPECT_EQ(calls, (std::vector<std::string>{"deck event", "deck click"}));
  EXPECT_TRUE(DataManager::ShouldShowWeaponTutorial());
  calls.clear();
  bottom->OnHomeTutorialTapped();
  EXPECT_EQ(calls, (std::vector<std::string>{"home event", "home click"}));
  EXPECT_FALSE(DataManager::ShouldShowWeaponTutorial());
}

}  // namespace

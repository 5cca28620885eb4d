// The state record's screens (the shown ones, in drawing order) and time scale.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/StateRecord.h"
#include "core/BaseScreen.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "screens/UICreator.h"

namespace {

// Builds a template whose root gets a BaseScreen of the given type and is set active or not, so a
// test chooses which screens count as shown. The lambda captures both values by copy because it
// may run after this function has returned.
ScreenTemplate Screen(::ScreenType type, const char* name, bool shown) {
  return {type, {name, [type, shown](eng::GameObject& root) {
                   root.AddComponent<BaseScreen>()->ScreenType = type;
                   root.SetActive(shown);
                 }}};
}

TEST(StateRecordScreens, ListsTheShownScreensInDrawingOrderAndTheTimeScale) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  eng::Store().OpenInMemory();
  EXPECT_EQ(app::StateRecord()["screens"], nlohmann::ordered_json::array()) << "no creator, no screens";
  auto* creator = eng::CreateGameObject("UICreator")->AddComponent<UICreator>();
  // The templates below start with WinScreen while this order starts with GamePlayScreen, so the
  // expected list can come from the drawing order but not from the template order. TopBar stands
  // in both lists yet is inactive, and must be left out.
  creator->_screenTypeOrder = {ScreenType::GamePlayScreen, ScreenType::TopBar, ScreenType::WinScreen};
  creator->_screenTemplates = {Screen(ScreenType::WinScreen, "WinScreen", true),
                               Screen(ScreenType::TopBar, "TopBarScreen", false),
                               Screen(ScreenType::GamePlayScreen, "GamePlayScreen", true)};
  creator->InstantiateAllScreens();
  eng::Time::SetTimeScale(0.0f);
  eng::Engine::Frame();
  const auto record = app::StateRecord();
  EXPECT_EQ(record["screens"], (nlohmann::ordered_json{"GamePlayScreen", "WinScreen"}));
  EXPECT_EQ(record["timeScale"], 0.0);
  eng::Engine::Reset();
}

}  // namespace

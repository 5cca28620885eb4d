// Which screens show over a battle's course in each mode, on the real content: the events of the
// flow alone decide it, each screen following its own subscriptions.
#include <functional>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "platform/base/Time.h"
#include "screens/GamePlayScreen.h"
#include "screens/UICreator.h"

namespace {

using Names = std::vector<std::string>;

Names Shown() {
  Names names;
  if (const UICreator* creator = UICreator::Instance())
    for (const auto& screen : creator->Screens())
      if (const eng::GameObject* s = screen.Get(); s && s->activeInHierarchy()) names.push_back(s->name);
  return names;
}

struct Step {
  const char* what;
  std::function<void(GameManager&)> act;
  Names shown;
  float timeScale = 1.0f;
};

class ScreenEventsFlowTest : public FlowTest {
 protected:
  void Play(const std::vector<Step>& steps) {
    GameManager* gm = StartBattle(remote);
    ASSERT_NE(gm, nullptr);
    // The battle's own start first (a retry starts at once; the wave-level mode waits for Play).
    for (int i = 0; i < 300 && Shown() != kBattleStart; ++i) Frames(1);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.act(*gm);
      // The flow may take its time (a win's short wait on game time, say).
      for (int i = 0; i < 300 && Shown() != step.shown; ++i) Frames(1);
      EXPECT_EQ(Shown(), step.shown);
      EXPECT_EQ(eng::Time::timeScale(), step.timeScale);
    }
  }
  nlohmann::json remote = nlohmann::json::object();
  Names kBattleStart{"GamePlayScreen"};
};

void Pause(bool paused) {
  if (GamePlayScreen* screen = eng::FindObjectOfType<GamePlayScreen>()) screen->PauseClicked(paused);
}

const Names kMenu{"TopBarScreen", "BottomBarScreen"};
const Names kBattle{"GamePlayScreen"};

TEST_F(ScreenEventsFlowTest, AWonBattleInTheLevelMapMode) {
  Play({
      {"menu", [](GameManager&) { UIEvents::ShowMainMenu(); }, kMenu},
      {"battle", [](GameManager& gm) { UIEvents::ShowGameUI(), gm.OnGameStart(); }, kBattle},
      {"pause", [](GameManager&) { Pause(true); }, kBattle, 0.0f},
      {"resume", [](GameManager&) { Pause(false); }, kBattle},
      {"win", [](GameManager& gm) { gm.OnGameWin(); }, {"WinScreen"}},
      {"next menu", [](GameManager&) { UIEvents::ShowMainMenu(); }, kMenu},
  });
}

TEST_F(ScreenEventsFlowTest, ALossARevivalAndASecondLossInTheWaveLevelMode) {
  remote = {{"SkardenLevelsConfig", {{"IsEnabled", true}}}};
  kBattleStart = kMenu;
  Play({
      {"menu", [](GameManager&) { UIEvents::ShowMainMenu(); }, kMenu},
      {"battle", [](GameManager& gm) { UIEvents::ShowGameUI(), gm.OnGameStart(); }, kBattle},
      {"pause", [](GameManager&) { Pause(true); }, kBattle, 0.0f},
      {"resume", [](GameManager&) { Pause(false); }, kBattle},
      {"loss", [](GameManager& gm) { gm.OnGameOver(); }, {"LoseScreen"}},
      {"revive", [](GameManager& gm) { gm.RVUsed(); }, kBattle},
      {"second loss", [](GameManager& gm) { gm.OnGameOver(); }, {"LoseScreen"}},
      {"menu", [](GameManager&) { UIEvents::ShowMainMenu(); }, kMenu},
  });
}

}  // namespace

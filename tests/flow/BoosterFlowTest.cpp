// The booster screen on the real start-up content: kept across loads, reached by the hit test, and
// starting the wave-level battle while no card animation screen exists.
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "cards/CardScriptable.h"
#include "cards/ChooseBoosterScreen.h"
#include "cards/DefenceHooks.h"
#include "content/BoosterScreen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int kCardsShownFrames = 42;  // 0.7 s: every card's entry pop has ended

const nlohmann::json kWaveLevel = {{"SkardenLevelsConfig", {{"IsEnabled", true}}}};

class BoosterFlowTest : public FlowTest {
 protected:
  std::vector<std::string> calls;

  // A stand-in for the defence manager's hooks, logging into the same list as the battle start.
  void StubDefenceManager() {
    DefenceHooks::selectCard = [this](CardScriptable* c, eng::GameObject*) {
      calls.push_back(std::string("select ").append(c->CardName));
    };
    DefenceHooks::activateCard = [this](CardScriptable* c) {
      calls.push_back(std::string("activate ").append(c->CardName));
    };
    DefenceHooks::activateRangedCard = [this] { calls.push_back("ranged"); };
    DefenceHooks::activateMeleeCard = [this] { calls.push_back("melee"); };
    GameEvents::OnGameStarted.Subscribe(
        nullptr, [this] { calls.push_back("started"); }, &calls);
  }

  static void Tap(const char* path) {
    eng::ui::RectTransform* widget = eng::ui::FindWidget(path);
    ASSERT_NE(widget, nullptr) << path;
    eng::driver::FeedPress(eng::ui::CentreOf(widget));
    eng::driver::FeedRelease();
    Frames(2);
  }
};

TEST_F(BoosterFlowTest, APreBattleTapOnTheFirstSlotFieldsTheGroupsThenStartsTheBattle) {
  ASSERT_NE(StartBattle(kWaveLevel), nullptr);
  ASSERT_FALSE(GameManager::IsGameStart);
  StubDefenceManager();
  eng::ui::RectTransform* screen = eng::ui::FindWidget("UICreator/ChooseBoosterScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->gameObject()->activeInHierarchy());  // kept, hidden until an offer

  CardScriptable spikes, boost;
  spikes.CardName = "Spikes";
  boost.CardName = "Boost";
  UIEvents::ShowBoosterSelection({&spikes, &boost});
  EXPECT_TRUE(screen->gameObject()->activeInHierarchy());
  EXPECT_FALSE(
      eng::ui::FindWidget("UICreator/ChooseBoosterScreen/Boosters/Booster2")->gameObject()->activeSelf());

  // The cards pop in one after another, the last fully grown after 0.7 s; none is touchable
  // before it has appeared.
  EXPECT_EQ(eng::ui::FindWidget(content::kFirstBoosterPath)->transform().localScale.x, 0.0f);
  Frames(kCardsShownFrames);
  Tap(content::kFirstBoosterPath);
  Tap("UICreator/ChooseBoosterScreen/Boosters/Booster1");  // too late: the first choice holds
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"ranged", "melee", "activate Spikes", "started"}));
  EXPECT_TRUE(GameManager::IsGameStart);
  EXPECT_FALSE(screen->gameObject()->activeInHierarchy());

  // Between waves the choice goes to the defence manager at once.
  calls.clear();
  UIEvents::ShowBoosterSelection({&spikes, &boost});
  Frames(kCardsShownFrames);
  Tap("UICreator/ChooseBoosterScreen/Boosters/Booster1");
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"select Boost"}));
}

TEST_F(BoosterFlowTest, TheScreenIsBuiltOnceAndKeptAcrossSceneLoads) {
  ASSERT_NE(StartBattle(kWaveLevel), nullptr);
  ChooseBoosterScreen* screen = ChooseBoosterScreen::Instance();
  ASSERT_NE(screen, nullptr);
  eng::SceneManager::LoadScene("GamePlay");
  Frames(3);
  EXPECT_EQ(ChooseBoosterScreen::Instance(), screen);
  EXPECT_EQ(eng::FindObjectsOfType<ChooseBoosterScreen>(true).size(), 1u);
  ASSERT_EQ(screen->_boosterCards.size(), 3u);
  for (const auto& slot : screen->_boosterCards) EXPECT_NE(slot.Get(), nullptr);
}

}  // namespace

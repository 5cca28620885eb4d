/*
 * Runs the HUD through a real battle's start and win, and checks the level-start banner and
 * warning, the coin counter and the sounds. Each test installs its trace sink before it starts the
 * battle, so the click of Play is caught along with later sounds. The tests then step frames by
 * hand and compare widget texts and sound names with exact values, so an extra sound fails them as
 * surely as a missing one.
 */
#include "FlowFixture.h"
#include "core/BattleHooks.h"
#include "core/DataManager.h"
#include "core/UIManager.h"
#include "platform/base/Trace.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace {

// Keeps the names of the sounds played while it is installed.
class Sounds : public eng::trace::Sink {
 public:
  // The trace keeps this object's address, so the object must stay where it was built; that is why
  // copying is deleted. The destructor leaves no sink at all rather than putting back an earlier
  // one.
  Sounds() { eng::trace::SetSink(this); }
  ~Sounds() override { eng::trace::SetSink(nullptr); }
  Sounds(const Sounds&) = delete;
  Sounds& operator=(const Sounds&) = delete;
  void Write(const eng::trace::Record& record) override {
    if (record["k"] == "sound") names.push_back(record["name"]);
  }
  std::vector<std::string> names;
};

}  // namespace

TEST_F(FlowTest, TheLevelStartShowsTheBossBannerAndTheWarningAndTheWinPlaysItsSound) {
  Sounds sounds;
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  gm->ShouldShowTextOnLevelStart = true;
  eng::GameObject* turret = eng::CreateGameObject("Turret");  // facing away from the enemies
  BattleHooks::turret = [turret] { return turret; };
  Frames(2);  // the HUD presses Play
  ASSERT_TRUE(GameManager::IsGameStart);
  eng::ui::RectTransform* banner = eng::ui::FindWidget("HUD/Banners/HighlightedText/Text");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->gameObject()->GetComponent<eng::ui::Text>()->text, "Boss is Coming");
  EXPECT_TRUE(eng::ui::FindWidget("HUD/Warning")->gameObject()->activeSelf());
  EXPECT_EQ(sounds.names, std::vector<std::string>{"Click"});

  gm->OnGameWin();
  Frames(31);
  EXPECT_EQ(Count("OnGameWin"), 1);
  EXPECT_EQ(sounds.names, (std::vector<std::string>{"Click", "Win"}));
}

TEST_F(FlowTest, WithSoundsOffTheBattlePlaysNothingAndDeductedCoinsShowOnTheHud) {
  Sounds sounds;
  // Turned off before the battle starts, so that the click of Play is silent too.
  DataManager::SetSounds(false);
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  Frames(2);
  // Set once the battle runs, so the expected 120 - 20 = 100 does not depend on the coins the
  // player started with.
  DataManager::SetCoins(120);
  gm->DeductCoins(20);
  EXPECT_EQ(eng::ui::FindWidget("HUD/Coins/Value/Text")->gameObject()->GetComponent<eng::ui::Text>()->text,
            "100");
  gm->OnGameWin();
  Frames(31);
  EXPECT_EQ(Count("OnGameWin"), 1);
  EXPECT_TRUE(sounds.names.empty());
}

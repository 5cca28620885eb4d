// The castle level: experience fills the present level's threshold, a level-up comes at most
// once per AddXP, after the experience event, with its analytics event, and refills the live
// castle with the shop's health for the new level.
#include "progression/XPManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/CastleContoller.h"
#include "cards/DeckManager.h"
#include "core/BattleHooks.h"
#include "core/CardEvents.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"
#include "progression/UpgradeShop.h"

namespace {

// Runs an XPManager on an in-memory store, with the engine reset around each test so nothing
// carries over. Create builds the manager, loads its thresholds and subscribes to both card
// events; each handler notes the level at the moment it is called, so the recorded strings show
// order as well as content. Tests that need saved progress write it to the store before calling
// Create, then drive the manager through AddXP and compare its getters, the recorded events, the
// store and the analytics calls.
class XPManagerTest : public ::testing::Test {
 protected:
  std::vector<std::string> events;  // "XP <amount> at level <level>", "LevelUp at level <level>"

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
  }
  void TearDown() override { eng::Engine::Reset(); }

  // Each threshold is the cost of leaving one level, so {10, 20} gives levels 0, 1 and 2, with 2
  // the maximum.
  XPManager* Create(std::vector<int> thresholds = {10, 20}, const char* name = "XPManager") {
    auto* manager = eng::CreateGameObject(name)->AddComponent<XPManager>();
    manager->Config.SetLevelXP(std::move(thresholds));
    manager->Config.Load();
    // Owned by the manager: a manager that destroys itself hears nothing.
    CardEvents::OnXPChanged.Subscribe(
        manager,
        [this, manager](int amount) {
          // Reads the level when the event fires: a call that levels up still shows the old level
          // here, since the raise comes afterwards.
          events.push_back(std::string("XP ")
                               .append(std::to_string(amount))
                               .append(" at level ")
                               .append(std::to_string(manager->CurrentLevel())));
        },
        &kKey);
    CardEvents::OnLevelUp.Subscribe(
        manager,
        [this, manager] {
          // The level is already raised when this event fires, so the string carries the new one.
          events.push_back(std::string("LevelUp at level ").append(std::to_string(manager->CurrentLevel())));
        },
        &kKey);
    return manager;
  }

  // Keeps the order of the calls, so a comparison also checks that level 1 was reported before
  // level 2.
  static std::vector<std::string> Analytics() {
    std::vector<std::string> names;
    for (const auto& call : eng::Pallimor::Calls())
      if (call["op"] == "TrackCustomEvent") names.push_back(call["args"]["eventName"]);
    return names;
  }

  // Only the address matters: it is the key handed to both subscriptions.
  static inline const char kKey = 0;
};

TEST_F(XPManagerTest, ExperienceRaisesOneLevelPerCallAfterTheExperienceEvent) {
  XPManager* xp = Create();
  struct Step {
    int add, level, amount;
    std::vector<std::string> events;
  };
  // 25 - 10 leaves 15 at level 1; 15 + 5 meets 20 exactly, which is enough to level up and leaves
  // 0.
  const std::vector<Step> steps{
      {25, 1, 15, {"XP 25 at level 0", "LevelUp at level 1"}},
      {5, 2, 0, {"XP 5 at level 1", "LevelUp at level 2"}},
      {100, 2, 100, {"XP 100 at level 2"}},  // the maximum level: experience adds up
  };
  for (const Step& step : steps) {
    events.clear();
    xp->AddXP(step.add);
    EXPECT_EQ(xp->CurrentLevel(), step.level) << step.add;
    EXPECT_EQ(xp->CurrentXp(), step.amount) << step.add;
    EXPECT_EQ(events, step.events) << step.add;
  }
  EXPECT_EQ(Analytics(), (std::vector<std::string>{"LevelUp_1", "LevelUp_2"}));
  EXPECT_TRUE(xp->IsMaxLevel());
  // With no threshold left both amounts read 0, and the 100 held does not allow another level-up.
  EXPECT_EQ(xp->TotalXPForNextLevel(), 0);
  EXPECT_EQ(xp->XPMissingForNextLevel(), 0);
  EXPECT_FALSE(xp->CanLevelUp());
  EXPECT_EQ(eng::Store().GetInt("ZQ_XPSave_Level"), 2);
  EXPECT_EQ(eng::Store().GetInt("ZQ_XPSave_Amount"), 100);
}

TEST_F(XPManagerTest, ASurplusIsTakenOneLevelAtATimeByAddingNothing) {
  // 35 covers both thresholds together (10 + 20), yet each call takes just one: 35 - 10 = 25, then
  // 25 - 20 = 5.
  eng::Store().SetInt("ZQ_XPSave_Amount", 35);
  XPManager* xp = Create();
  EXPECT_TRUE(xp->CanLevelUp());
  xp->AddXP(0);
  EXPECT_EQ(xp->CurrentLevel(), 1);
  EXPECT_EQ(xp->CurrentXp(), 25);
  xp->AddXP(0);
  EXPECT_EQ(xp->CurrentLevel(), 2);
  EXPECT_EQ(xp->CurrentXp(), 5);
  EXPECT_EQ(events, (std::vector<std::string>{"XP 0 at level 0", "LevelUp at level 1", "XP 0 at level 1",
                                              "LevelUp at level 2"}));
  xp->AddXP(-50);  // never below 0
  EXPECT_EQ(xp->CurrentXp(), 0);
}

TEST_F(XPManagerTest, StoredLevelsOutsideTheThresholdsReadSafely) {
  {
    const eng::log::Capture log;
    eng::Store().SetInt("ZQ_XPSave_Level", -3);
    XPManager* xp = Create();
    EXPECT_EQ(xp->CurrentLevel(), 0);
    EXPECT_EQ(xp->TotalXPForNextLevel(), 10);
    // The corrected level is written back, not merely reported by the getter.
    EXPECT_EQ(eng::Store().GetInt("ZQ_XPSave_Level"), 0);
    EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
  }
  eng::Engine::Reset();
  eng::Store().OpenInMemory();
  eng::Store().SetInt("ZQ_XPSave_Level", 7);  // beyond the two thresholds: the maximum level
  XPManager* xp = Create();
  EXPECT_TRUE(xp->IsMaxLevel());
  EXPECT_EQ(xp->TotalXPForNextLevel(), 0);
  xp->AddXP(30);
  // A level that is too high stays as stored instead of dropping to 2, and experience adds up as
  // at the maximum.
  EXPECT_EQ(xp->CurrentLevel(), 7);
  EXPECT_EQ(xp->CurrentXp(), 30);
}

TEST_F(XPManagerTest, ALevelUpRefillsTheLiveCastleWithTheNewLevelsHealth) {
  auto* shop = eng::CreateGameObject("UpgradeShop")->AddComponent<UpgradeShop>();
  shop->CastleHealthValue = {100, 200, 300};
  // Thresholds of 1 make each AddXP(1) below raise exactly one level, from 1 up to 4.
  XPManager* xp = Create({1, 1, 1, 1});
  auto* castle = eng::CreateGameObject("Castle")->AddComponent<CastleContoller>();
  eng::Engine::Frame();
  std::vector<int> health;
  for (int i = 0; i < 4; ++i) {
    // 5 matches no shop value, so every reading proves a fresh refill, even where 300 repeats.
    castle->castleHealth = 5;  // in the middle of a battle
    xp->AddXP(1);
    health.push_back(castle->castleHealth);
  }
  EXPECT_EQ(health, (std::vector<int>{200, 300, 300, 300}));  // the last value beyond the list
}

TEST_F(XPManagerTest, TheManagerFillsTheLevelAndExperienceHooksAndASecondOneGoes) {
  XPManager* first = Create();
  XPManager* second = Create({10, 20}, "XPManager2");
  // The surplus manager is gone once this frame has run; the first keeps its place as the
  // instance.
  eng::Engine::Frame();
  EXPECT_EQ(XPManager::Instance(), first);
  EXPECT_EQ(eng::FindObjectsOfType<XPManager>().size(), 1u);
  (void)second;
  ASSERT_TRUE(BattleHooks::HasCastleLevel());
  ASSERT_TRUE(DeckManager::AddXP);
  // Goes through the hook rather than the manager: 12 - 10 leaves 2 at level 1.
  DeckManager::AddXP(12);  // a card upgrade
  EXPECT_EQ(BattleHooks::CastleLevel(), 1);
  EXPECT_EQ(first->CurrentXp(), 2);
  // Both hooks must empty along with the manager, or callers would reach a destroyed object.
  eng::Destroy(first->gameObject());
  eng::Engine::Frame();
  EXPECT_FALSE(BattleHooks::HasCastleLevel());
  EXPECT_FALSE(DeckManager::AddXP);
}

}  // namespace

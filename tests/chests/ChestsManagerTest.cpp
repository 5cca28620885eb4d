/*
 * Runs a real ChestsManager on the engine's store and a wall clock the tests set by hand. A chest
 * is won with CollectNewChest, its unlock begins with StartChestTimer, a frame marks it ready once
 * the time has passed, and OpenChestIndex empties the slot and grants the loot. Restart builds a
 * new manager on the same store, so what it reports afterwards was saved, not remembered. Content
 * changes must be made before Create or Restart, and the time zone set before the manager works
 * out the next midnight.
 */
#include "chests/ChestsManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChestsFixture.h"
#include "core/ChestEvents.h"
#include "core/DataManager.h"
#include "core/DateText.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace {

using chests_test::Utc;
using eng::kTicksPerMinute;
using eng::kTicksPerSecond;
using eng::log::Level;

std::string Slot(const char* prefix, int i) { return std::string(prefix).append(std::to_string(i)); }

class ChestsManagerTest : public chests_test::ChestsFixture {
 protected:
  // Both references are kept across Engine::Reset, which some tests call midway, so Reset has to
  // leave the store and the clock at the same address.
  eng::KeyValueStore& store = eng::Store();
  eng::Clock& clock = eng::WallClock();
};

TEST_F(ChestsManagerTest, AFreshInstallHasEmptySlotsTheTutorialAndThreeFreeChestsTillLocalMidnight) {
  ASSERT_TRUE(clock.SetZone("Europe/Berlin"));
  clock.SetUtcNow(Utc("2026-07-01T21:30:00Z"));  // 23:30 in Berlin
  ChestsManager* manager = Create();
  EXPECT_EQ(manager->GetCollectedChestsCount(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->GetCollectedChest(i), nullptr);
  EXPECT_EQ(manager->GetCurrentUnlockChestIndex(), -1);
  EXPECT_EQ(manager->TimeBeforeUnlockIsReady(), 0);
  EXPECT_TRUE(manager->Save.IsInTutorial());
  EXPECT_EQ(manager->GetNextChestConfig()->ID, "T1");
  EXPECT_EQ(manager->GetFreeChestCount(), 3);
  EXPECT_EQ(manager->Save.FreeChestDate(), Utc("2026-07-01T22:00:00Z"));  // Berlin's midnight
  // The refill is stored with its date: a restart before the count changes keeps 3.
  EXPECT_EQ(store.GetInt(ChestsSave::FREE_CHEST_COUNT_SAVE), 3);
  EXPECT_EQ(DateText::FromText(store.GetString(ChestsSave::FREE_CHEST_SAVE)), Utc("2026-07-01T22:00:00Z"));
  EXPECT_FALSE(store.HasKey(ChestsSave::DATE_SAVE));  // the missing start date is now, in memory only
}

TEST_F(ChestsManagerTest, ChestsComeFromTheTutorialCycleThenTheMainOneRoundAndRound) {
  ChestsManager* manager = Create();
  std::vector<int> loots;
  ChestEvents::OnChestLoot.Subscribe(
      nullptr, [&](int slot) { loots.push_back(slot); }, &loots);
  EXPECT_TRUE(DataManager::FirstTimeReceivingChest());
  // Opened at once after each win, so the slots never fill: T1 T2 T3 then M1 M2 M1.
  const char* expected[] = {"T1", "T2", "T3", "M1", "M2", "M1"};
  for (const char* id : expected) {
    ASSERT_TRUE(manager->CollectNewChest());
    EXPECT_EQ(manager->GetCollectedChest(0)->ID, id);
    manager->Save.SetChestID(0, "");
  }
  EXPECT_FALSE(manager->Save.IsInTutorial());
  EXPECT_EQ(store.GetInt(ChestsSave::TUTORIAL_SAVE), 0);
  // Three wins end the tutorial and start the main cycle at 0; M1 and M2 go round to 0 again and
  // the last M1 leaves 1.
  EXPECT_EQ(store.GetInt(ChestsSave::CYCLE_INDEX_SAVE), 1);
  EXPECT_EQ(loots, std::vector<int>(6, 0));
  EXPECT_FALSE(DataManager::FirstTimeReceivingChest());
  EXPECT_TRUE(DataManager::ShouldTriggerChestTutorial());
}

TEST_F(ChestsManagerTest, WinningAChestWithEverySlotFullKeepsNothingButEndsTheFirstChestFlag) {
  ChestsManager* manager = Create();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(manager->CollectNewChest());
  EXPECT_EQ(manager->GetCollectedChest(3)->ID, "M1");  // the fourth is the main cycle's first
  // The four wins above have already changed both flags, so they are put back to show that the
  // refused win changes them too.
  DataManager::SetFirstTimeReceivingChest(true);
  DataManager::SetShouldTriggerChestTutorial(false);
  EXPECT_FALSE(manager->CollectNewChest());
  // After the fourth win the position is 1, and the refused win leaves it there, so M2 is not
  // skipped.
  EXPECT_EQ(manager->Save.CurrentCycleIdx(), 1);
  EXPECT_EQ(manager->GetCollectedChestsCount(), 4);
  EXPECT_FALSE(DataManager::FirstTimeReceivingChest());
  EXPECT_TRUE(DataManager::ShouldTriggerChestTutorial());
}

TEST_F(ChestsManagerTest, AnEmptyTutorialCycleIsSkippedAndNoCycleAtAllGivesTheDefaultChest) {
  config->_chestTutorialCycle.clear();
  ChestsManager* manager = Create();
  EXPECT_EQ(manager->GetNextChestConfig()->ID, "M1");
  ASSERT_TRUE(manager->CollectNewChest());
  EXPECT_EQ(manager->GetCollectedChest(0)->ID, "M1");
  EXPECT_FALSE(manager->Save.IsInTutorial());

  config->_chestCycleIDs.clear();
  manager = Restart();
  EXPECT_EQ(manager->GetNextChestConfig()->ID, "T1");  // the default chest
  ASSERT_TRUE(manager->CollectNewChest());
  EXPECT_EQ(manager->GetCollectedChest(1)->ID, "T1");
  EXPECT_EQ(manager->Save.CurrentCycleIdx(), 0);
}

// Unlock timing against the wall clock, with a chest started before the game loaded.
struct TimerCase {
  const char* what;
  float minutes;
  std::int64_t startedBeforeLoad;  // ticks
  std::int64_t readyAfter;         // ticks after loading; 0: in the first frame
};

TEST_F(ChestsManagerTest, TimersFollowTheWallClockAcrossRestarts) {
  const TimerCase cases[] = {
      {"30 min, started 29 min before", 30.0f, 29 * kTicksPerMinute, kTicksPerMinute},
      {"30 min, started 31 min before", 30.0f, 31 * kTicksPerMinute, 0},
      {"0.5 min", 0.5f, 0, 30 * kTicksPerSecond},
      {"0.01 min is no wait", 0.01f, 0, 0},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty store, otherwise the chest of the case before would still fill slot
    // 0.
    eng::Engine::Reset();
    config->_configs.front()->duration = c.minutes;
    ChestsManager* manager = Create();
    ASSERT_TRUE(manager->CollectNewChest());
    // The clock is wound back for the start and forward again, so the stored start lies in the
    // past: 29 minutes gone of 30 leaves one minute after loading.
    clock.Advance(-c.startedBeforeLoad);
    manager->StartChestTimer(0);
    clock.Advance(c.startedBeforeLoad);
    manager = Restart();
    const std::int64_t loaded = clock.UtcNow();
    // Loading alone does not finish an unlock: even the chest that is a minute overdue is still
    // listed as unlocking here and becomes ready in the next frame.
    ASSERT_EQ(manager->GetCurrentUnlockChestIndex(), 0);
    if (c.readyAfter > 0) {
      // One second short must not be enough, while the exact instant is, so the limit itself
      // counts as ready.
      clock.SetUtcNow(loaded + c.readyAfter - kTicksPerSecond);
      eng::Engine::Frame();
      EXPECT_FALSE(manager->IsReady(0));
      clock.SetUtcNow(loaded + c.readyAfter);
    }
    eng::Engine::Frame();
    EXPECT_TRUE(manager->IsReady(0));
    // Becoming ready frees the one unlock place. The ready flag and the freed index are both
    // stored, or a restart would run the unlock again.
    EXPECT_EQ(manager->GetCurrentUnlockChestIndex(), -1);
    EXPECT_EQ(store.GetInt(Slot(ChestsSave::CHESTS_UNLOCKED_SAVE, 0).c_str()), 1);
    EXPECT_EQ(store.GetInt(ChestsSave::UNLOCK_IDX_SAVE), -1);
  }
}

TEST_F(ChestsManagerTest, DaylightSavingAndZoneChangesMoveNoUnlockButASetBackClockDoes) {
  ASSERT_TRUE(clock.SetZone("Europe/Berlin"));
  // 02:45 CEST on the night the clocks fall back at 03:00 to 02:00: 30 real minutes later it is
  // 02:15 CET, which a local-minus-local count would take for half an hour too early.
  clock.SetUtcNow(Utc("2026-10-25T00:45:00Z"));
  ChestsManager* manager = Create();
  ASSERT_TRUE(manager->CollectNewChest());
  manager->StartChestTimer(0);
  clock.Advance(29 * kTicksPerMinute);
  ASSERT_TRUE(clock.SetZone("America/New_York"));  // the player flies off mid-unlock
  EXPECT_EQ(manager->TimeBeforeUnlockIsReady(), kTicksPerMinute);
  eng::Engine::Frame();
  EXPECT_FALSE(manager->IsReady(0));
  clock.Advance(kTicksPerMinute);
  eng::Engine::Frame();
  EXPECT_TRUE(manager->IsReady(0));

  // A device clock set back an hour makes the wait an hour longer.
  ASSERT_TRUE(manager->CollectNewChest());
  // The ready chest still sits in slot 0, so this one landed in slot 1. With the clock an hour
  // back, 30 minutes become 30 + 60 = 90.
  manager->StartChestTimer(1);
  clock.Advance(-eng::kTicksPerHour);
  EXPECT_EQ(manager->TimeBeforeUnlockIsReady(), 90 * kTicksPerMinute);
}

TEST_F(ChestsManagerTest, TheRewardedHourAndTheTestersSecondsMoveTheStoredStart) {
  ChestsManager* manager = Create();
  ASSERT_TRUE(manager->CollectNewChest());
  manager->StartChestTimer(0);
  clock.Advance(-10 * kTicksPerMinute);  // 40 min left
  // Counted from a start 10 minutes ahead of the clock, 30 + 10 = 40 minutes remain, so the reward
  // must move the start by at least that much for the next frame to find the chest ready.
  manager->OnRVTimerTaken();
  // The stored date must match the one in memory, or a restart would take the reward away.
  EXPECT_EQ(DateText::FromText(store.GetString(ChestsSave::DATE_SAVE)), manager->GetUnlockStartDate());
  eng::Engine::Frame();
  EXPECT_TRUE(manager->IsReady(0));

  ASSERT_TRUE(manager->CollectNewChest());
  manager->StartChestTimer(1);
  const std::int64_t start = manager->GetUnlockStartDate();
  manager->SetUnlockStartDate(start - 20 * kTicksPerMinute);
  EXPECT_EQ(manager->TimeBeforeUnlockIsReady(), 10 * kTicksPerMinute);
  EXPECT_EQ(DateText::FromText(store.GetString(ChestsSave::DATE_SAVE)), start - 20 * kTicksPerMinute);
}

TEST_F(ChestsManagerTest, UnlocksStartOnlyOnALockedChestAndOneAtATime) {
  ChestsManager* manager = Create();
  ASSERT_TRUE(manager->CollectNewChest());
  ASSERT_TRUE(manager->CollectNewChest());
  manager->Save.SetChestUnlocked(1, true);
  std::vector<int> started;
  ChestEvents::OnChestTimerStart.Subscribe(
      nullptr, [&](int slot) { started.push_back(slot); }, &started);
  for (const int index : {-1, -2, 2, 4, 1}) {  // outside, empty, beyond the slots, ready
    eng::log::Capture log;
    manager->StartChestTimer(index);
    EXPECT_TRUE(log.Contains(Level::Error, "trying to unlock wrong index")) << index;
    EXPECT_EQ(manager->GetCurrentUnlockChestIndex(), -1) << index;
  }
  manager->StartChestTimer(0);
  eng::log::Capture log;
  // Slot 1 is locked again, so the only ground left for refusing it is the unlock running in slot
  // 0.
  manager->Save.SetChestUnlocked(1, false);
  manager->StartChestTimer(1);
  EXPECT_TRUE(log.Contains(Level::Error, "another chest is unlocking"));
  EXPECT_EQ(manager->GetCurrentUnlockChestIndex(), 0);
  EXPECT_EQ(started, std::vector<int>{0});
  for (const int index : {-1, 4}) {
    EXPECT_FALSE(manager->IsReady(index));
    EXPECT_EQ(manager->GetCollectedChest(index), nullptr);
  }
}

TEST_F(ChestsManagerTest, TheChestToOpenIsTheFirstLockedOneWhileNoUnlockRuns) {
  ChestsManager* manager = Create();
  ChestsManager::Chest chest;
  // Any value other than -1 will do; it shows that a failed search writes the index instead of
  // leaving it alone.
  int index = 7;
  EXPECT_FALSE(manager->TryToGetChestToOpen(chest, index));
  EXPECT_EQ(index, -1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(manager->CollectNewChest());
  manager->Save.SetChestUnlocked(0, true);
  EXPECT_TRUE(manager->TryToGetChestToOpen(chest, index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(chest->ID, "T2");
  manager->StartChestTimer(2);
  EXPECT_FALSE(manager->TryToGetChestToOpen(chest, index));
  // The chest pointer still held T2 from the call before and must be cleared on failure.
  EXPECT_EQ(chest, nullptr);
}

// Stored state that no longer fits the content is repaired on load, and the repair is stored.
TEST_F(ChestsManagerTest, LoadingRepairsStaleStateAndStoresTheRepair) {
  struct Stored {
    const char* what;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, int>> ints;
  };
  ChestsManager* manager = nullptr;
  // Seeds the store before the manager exists, since stored state is read and repaired as it
  // wakes.
  const auto Load = [&](const Stored& s) {
    eng::Engine::Reset();
    for (const auto& [key, value] : s.texts) store.SetString(key, value);
    for (const auto& [key, value] : s.ints) store.SetInt(key, value);
    manager = Create();
  };

  // All three keys of slot 1 agree; only the content no longer has the kind. Dropping the ID alone
  // would leave a ready flag and an unlock index pointing at an empty slot.
  Load({"a kind the content lost, ready and unlocking",
        {{"ZQ_ChestSave_Chest_ID_1", "Gone"}},
        {{"ZQ_ChestSave_Chest_Unlocked_1", 1}, {"ZQ_ChestSave_Unlock_Index", 1}}});
  EXPECT_EQ(manager->GetCollectedChest(1), nullptr);
  EXPECT_FALSE(manager->IsReady(1));
  EXPECT_EQ(manager->GetCurrentUnlockChestIndex(), -1);
  EXPECT_EQ(store.GetString("ZQ_ChestSave_Chest_ID_1"), "");
  EXPECT_EQ(store.GetInt("ZQ_ChestSave_Chest_Unlocked_1"), 0);
  EXPECT_EQ(store.GetInt("ZQ_ChestSave_Unlock_Index"), -1);
  // The next chest won into that slot is locked, not revived as ready.
  ASSERT_TRUE(manager->CollectNewChest());
  EXPECT_EQ(manager->GetCollectedChest(0)->ID, "T1");
  ASSERT_TRUE(manager->CollectNewChest());
  manager = Restart();
  EXPECT_FALSE(manager->IsReady(1));

  for (const int unlock : {4, 9, -5, 2}) {  // beyond the slots, negative, an empty slot
    Load({"unlock index", {{"ZQ_ChestSave_Chest_ID_0", "T1"}}, {{"ZQ_ChestSave_Unlock_Index", unlock}}});
    EXPECT_EQ(manager->GetCurrentUnlockChestIndex(), -1) << unlock;
    EXPECT_EQ(store.GetInt("ZQ_ChestSave_Unlock_Index"), -1) << unlock;
    eng::Engine::Frame();  // no timer runs on a slot of no kind
  }

  Load({"cycle position beyond the tutorial", {}, {{"ZQ_ChestSave_Cycle_Index", 3}}});
  EXPECT_EQ(manager->GetNextChestConfig()->ID, "T1");
  // With ZQ_ChestSave_Amount at 0 the tutorial is over and the position counts in the main cycle,
  // where 1 is M2.
  Load({"main cycle position kept", {}, {{"ZQ_ChestSave_Amount", 0}, {"ZQ_ChestSave_Cycle_Index", 1}}});
  EXPECT_EQ(manager->GetNextChestConfig()->ID, "M2");

  // Unreadable and out-of-range start dates count as missing: the unlock starts over from now.
  const std::string outOfRange = std::to_string(INT64_MIN + DateText::kMaxTicks + 1);
  for (const std::string& date : {std::string("garbage"), std::string(""), outOfRange}) {
    Load({"start date",
          {{"ZQ_ChestSave_Chest_ID_0", "T1"}, {"ZQ_ChestSave_Date", date}},
          {{"ZQ_ChestSave_Unlock_Index", 0}}});
    // The comparison is exact, so the clock must stand still between the load and this line.
    EXPECT_EQ(manager->GetUnlockStartDate(), clock.UtcNow()) << date;
    EXPECT_EQ(manager->TimeBeforeUnlockIsReady(), 30 * kTicksPerMinute) << date;
  }
}

TEST_F(ChestsManagerTest, FreeChestsRefillAtMidnightAndTheRefillSurvivesARestart) {
  ASSERT_TRUE(clock.SetZone("America/New_York"));
  clock.SetUtcNow(Utc("2026-03-08T04:00:00Z"));  // 23:00 EST; the clocks spring forward at 02:00
  ChestsManager* manager = Create();
  ASSERT_TRUE(manager->OpenFreeChest(1));
  ASSERT_TRUE(manager->OpenFreeChest(1));
  ASSERT_TRUE(manager->OpenFreeChest(1));
  eng::log::Capture log;
  // The day's three are gone, so the call returns nothing and the count stays at 0 instead of
  // going to -1.
  EXPECT_EQ(manager->OpenFreeChest(1), std::nullopt);
  EXPECT_TRUE(log.Contains(Level::Error, "no free chest left"));
  EXPECT_EQ(store.GetInt(ChestsSave::FREE_CHEST_COUNT_SAVE), 0);

  clock.SetUtcNow(Utc("2026-03-08T04:59:59Z"));  // 23:59:59 EST: not yet
  manager = Restart();
  EXPECT_EQ(manager->GetFreeChestCount(), 0);
  clock.SetUtcNow(Utc("2026-03-08T05:00:00Z"));  // midnight EST
  // A manager created at the stored instant refills, so the date itself already counts as reached.
  manager = Restart();
  EXPECT_EQ(manager->GetFreeChestCount(), 3);
  // This day loses an hour, so the next midnight is 23 hours away, not 24.
  EXPECT_EQ(manager->Save.FreeChestDate(), Utc("2026-03-09T04:00:00Z"));  // the next midnight is EDT
  manager = Restart();
  EXPECT_EQ(manager->GetFreeChestCount(), 3);

  // A mystery reward adds one, up to three.
  manager->Save.SetFreeChestCount(2);
  UIEvents::ShowOnMysteryLoot([] {});
  EXPECT_EQ(manager->GetFreeChestCount(), 3);
  UIEvents::ShowOnMysteryLoot([] {});
  EXPECT_EQ(manager->GetFreeChestCount(), 3);
  EXPECT_EQ(store.GetInt(ChestsSave::FREE_CHEST_COUNT_SAVE), 3);
}

TEST_F(ChestsManagerTest, AMidnightInADaylightSavingGapIsTheFirstInstantAfterIt) {
  // Santiago springs forward at midnight: 2026-09-06 00:00 does not exist, 01:00 -03 follows 23:59:59 -04.
  ASSERT_TRUE(clock.SetZone("America/Santiago"));
  clock.SetUtcNow(Utc("2026-09-06T02:00:00Z"));  // 22:00 on the 5th
  ChestsManager* manager = Create();
  // One second after 23:59:59 -04 it is 04:00 UTC, the instant local time jumps to 01:00 -03, so
  // the missing midnight maps there.
  EXPECT_EQ(manager->Save.FreeChestDate(), Utc("2026-09-06T04:00:00Z"));
}

TEST_F(ChestsManagerTest, OpeningAReadyChestEmptiesItsSlotGrantsItsLootAndThenAnnouncesIt) {
  eng::Engine::Reset();
  ChestsManager* manager = Create();
  ASSERT_TRUE(manager->CollectNewChest());
  {
    eng::log::Capture log;
    EXPECT_EQ(manager->OpenChestIndex(0, 1), std::nullopt);
    EXPECT_TRUE(log.Contains(Level::Error, "trying to open not ready chest"));
    EXPECT_EQ(manager->GetCollectedChest(0)->ID, "T1");
  }
  manager->Save.SetChestUnlocked(0, true);
  // Records the balance at the moment of the event; 100 means the coins were granted before the
  // announcement, so listeners see the final amount.
  int coinsWhenAnnounced = -1;
  ChestEvents::OnChestOpened.Subscribe(
      nullptr, [&] { coinsWhenAnnounced = DataManager::Coins(); }, &manager);
  eng::SharedRandom().ScriptFloats({1.0f});
  std::optional<ChestLoot> loot = manager->OpenChestIndex(0, 1);
  ASSERT_TRUE(loot);
  // The flat curves give 100 coins and 4 cards, and the pool holds one card, so the two loots are
  // the gold and Sword.
  ASSERT_EQ(loot->Loots.size(), 2u);
  EXPECT_EQ(loot->Config->ID, "T1");
  EXPECT_EQ(DataManager::Coins(), 100);
  EXPECT_EQ(coinsWhenAnnounced, 100);
  EXPECT_EQ(store.GetInt(chests_test::TestCard::Key("Sword")), 4);
  EXPECT_EQ(manager->GetCollectedChest(0), nullptr);
  EXPECT_FALSE(manager->IsReady(0));
  // Opening has to save by itself: with changes left pending, a stop at this point could lose the
  // grant.
  EXPECT_FALSE(store.HasUnsavedChanges());

  // A ready flag on a slot whose kind is gone (set behind the manager's back).
  manager->Save.SetChestUnlocked(1, true);
  eng::log::Capture log;
  EXPECT_EQ(manager->OpenChestIndex(1, 1), std::nullopt);
  EXPECT_TRUE(log.Contains(Level::Error, "Getting a wrong chestID for opening"));
}

TEST_F(ChestsManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsTheMysteryHandler) {
  ChestsManager* first = Create();
  // A handle turns false once its object is destroyed, where a raw pointer would dangle; the frame
  // below is needed because destruction takes effect there.
  eng::Handle<eng::GameObject> second = Create("Second")->gameObject();
  eng::Engine::Frame();
  EXPECT_EQ(ChestsManager::Instance(), first);
  EXPECT_FALSE(second);
  // 1 leaves room under the limit of three, so a second handler would show as 3 instead of 2.
  first->Save.SetFreeChestCount(1);
  UIEvents::ShowOnMysteryLoot([] {});
  EXPECT_EQ(first->GetFreeChestCount(), 2);  // one handler: exactly one more
}

TEST_F(ChestsManagerTest, MoneyIsThePlayersCoinsNeverBelowZero) {
  ChestsManager::SetMoney(50);
  // 50 - 80 stops at 0 and the missing 30 is not remembered, so the next 30 count in full.
  ChestsManager::AddMoney(-80);
  EXPECT_EQ(ChestsManager::Money(), 0);
  ChestsManager::AddMoney(30);
  EXPECT_EQ(DataManager::Coins(), 30);
}

}  // namespace

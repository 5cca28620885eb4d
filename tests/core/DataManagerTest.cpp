/*
 * Checks the player data behind DataManager's static accessors against the key-value store that
 * holds it. Several tests write through a setter, then look at both the raw stored entry and the
 * getter, so a changed key or encoding fails even while setter and getter still agree with each
 * other. The coin tests also follow the order of store write, event and flush through the trace,
 * and check that sums stay within 32 bits. Store, config switches and subscriptions are shared
 * static state, which the fixture resets around each test.
 */
#include "core/DataManager.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "core/CoinMath.h"
#include "core/CurrencyEvents.h"
#include "core/RemoteConfigLoader.h"
#include "platform/data/KeyValueStore.h"

namespace {

// Both limits are 32 bits wide, so a test widens one to std::int64_t before doing arithmetic with
// them: kMax - kMin is 4294967295, which an int32 cannot hold.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class DataManagerTest : public CleanWorld {};

// Each getter has its own default for a missing key, and the defaults differ between flags. Level
// -1 stands for no level yet, so that level 0 can count as a real one.
TEST_F(DataManagerTest, FreshInstall) {
  EXPECT_EQ(DataManager::CurrentLevel(), -1);
  EXPECT_EQ(DataManager::Coins(), 0);
  EXPECT_EQ(DataManager::LevelAttempts(), 0);
  EXPECT_TRUE(DataManager::Sounds());
  EXPECT_TRUE(DataManager::Haptics());
  EXPECT_FALSE(DataManager::ShouldShowWeaponTutorial());
  EXPECT_FALSE(DataManager::ShouldTriggerChestTutorial());
  EXPECT_TRUE(DataManager::ShouldReceiveFreeMystery());
  EXPECT_TRUE(DataManager::FirstTimeReceivingChest());
  EXPECT_FALSE(DataManager::OnboardingShown());
  EXPECT_FALSE(DataManager::CanDisplayFS());
  EXPECT_FALSE(DataManager::CanDisplayRV());
  EXPECT_TRUE(eng::Store().Entries().empty());  // reading writes nothing
}

TEST_F(DataManagerTest, FlagsAreStoredAsZeroForTrueAndOneForFalseAndFlushed) {
  struct Flag {
    const char* key;
    std::function<bool()> get;
    std::function<void(bool)> set;
  };
  // The key texts are part of the save format: renaming one here and in DataManager would pass the
  // test but lose the value in existing saves.
  const Flag flags[] = {
      {"ShouldShowWeaponTutorial", DataManager::ShouldShowWeaponTutorial,
       DataManager::SetShouldShowWeaponTutorial},
      {"FirstTimeReceivingChest", DataManager::FirstTimeReceivingChest,
       DataManager::SetFirstTimeReceivingChest},
      {"ChestTutorial", DataManager::ShouldTriggerChestTutorial, DataManager::SetShouldTriggerChestTutorial},
      {"FreeMystery", DataManager::ShouldReceiveFreeMystery, DataManager::SetShouldReceiveFreeMystery},
      {"Haptics", DataManager::Haptics, DataManager::SetHaptics},
      {"Sounds", DataManager::Sounds, DataManager::SetSounds},
  };
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.key);
    for (const bool value : {true, false}) {
      f.set(value);
      // The fallback 7 is neither 0 nor 1, so a setter that wrote under another key, or not at
      // all, fails here instead of passing by default.
      EXPECT_EQ(eng::Store().GetInt(f.key, 7), value ? 0 : 1);
      EXPECT_EQ(f.get(), value);
      EXPECT_FALSE(eng::Store().HasUnsavedChanges());
    }
    // Any stored number but 0 reads as false.
    eng::Store().SetInt(f.key, 5);
    EXPECT_FALSE(f.get());
  }
}

TEST_F(DataManagerTest, NumbersAreStoredUnderTheirKeysAndFlushed) {
  DataManager::SetCurrentLevel(3);
  EXPECT_FALSE(eng::Store().HasUnsavedChanges());
  DataManager::SetLevelAttempts(4);
  EXPECT_FALSE(eng::Store().HasUnsavedChanges());
  EXPECT_EQ(eng::Store().GetInt("CompleteLevel"), 3);
  EXPECT_EQ(eng::Store().GetInt("LevelAttempts"), 4);
  EXPECT_EQ(DataManager::CurrentLevel(), 3);
  EXPECT_EQ(DataManager::LevelAttempts(), 4);

  eng::Store().SetString("CompleteLevel", "three");  // a text reads as the default
  EXPECT_EQ(DataManager::CurrentLevel(), -1);
}

// The stored flag and the getter are independent: at level -1 the getter says false though true
// was stored, and at level 0 it says true though false was stored.
TEST_F(DataManagerTest, OnboardingShownIsReadFromTheCurrentLevelOnly) {
  DataManager::SetOnboardingShown(true);
  EXPECT_EQ(eng::Store().GetInt("OnBoardingStarted", 7), 0);
  EXPECT_FALSE(eng::Store().HasUnsavedChanges());
  EXPECT_FALSE(DataManager::OnboardingShown());
  DataManager::SetCurrentLevel(0);
  EXPECT_TRUE(DataManager::OnboardingShown());
  DataManager::SetOnboardingShown(false);
  EXPECT_EQ(eng::Store().GetInt("OnBoardingStarted", 7), 1);
  EXPECT_TRUE(DataManager::OnboardingShown());
}

TEST_F(DataManagerTest, AdsAreAllowedFromALevelThatDependsOnTheWaveLevelMode) {
  struct Case {
    bool waveLevels;
    int level;
    bool fs;
    bool rv;
  };
  // Each group sits on both sides of its threshold. Without wave levels RV opens at level 5 and FS
  // at 6; with them both open at 2.
  const Case cases[] = {
      {false, 4, false, false}, {false, 5, false, true}, {false, 6, true, true},
      {true, -1, false, false}, {true, 1, false, false}, {true, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wave levels " << c.waveLevels << ", level " << c.level);
    RemoteConfigLoader::SkardenLevels.IsEnabled = c.waveLevels;
    DataManager::SetCurrentLevel(c.level);
    EXPECT_EQ(DataManager::CanDisplayFS(), c.fs);
    EXPECT_EQ(DataManager::CanDisplayRV(), c.rv);
  }
}

TEST_F(DataManagerTest, SettingCoinsStoresRaisesThenFlushesEvenWhenUnchanged) {
  TraceRecorder trace;
  auto ops = [&] {
    std::vector<std::string> out;
    for (const auto& r : trace.OfKind("store")) out.push_back(r.value("op", ""));
    return out;
  };
  std::vector<std::vector<std::string>> opsAtRaise;
  std::vector<int> coinsAtRaise;
  static const int key = 0;
  // The handler has no owner and is identified by the key's address. It captures locals of this
  // test, so nothing may raise the event once the body has ended; the reset in TearDown drops it.
  CurrencyEvents::OnCoinsUpdated.Subscribe(
      nullptr,
      [&] {
        opsAtRaise.push_back(ops());
        coinsAtRaise.push_back(DataManager::Coins());
      },
      &key);
  DataManager::SetCoins(40);
  DataManager::SetCoins(40);
  using Ops = std::vector<std::string>;
  // At the second raise the trace holds the first call's set and flush plus the new set, but not
  // yet its flush. Listeners thus run between write and flush, and read the new amount through
  // Coins().
  EXPECT_EQ(opsAtRaise, (std::vector<Ops>{{"set"}, {"set", "flush", "set"}}));
  EXPECT_EQ(ops(), (Ops{"set", "flush", "set", "flush"}));
  EXPECT_EQ(coinsAtRaise, (std::vector<int>{40, 40}));
  EXPECT_FALSE(eng::Store().HasUnsavedChanges());
}

TEST_F(DataManagerTest, AddCoinsClampsToThe32BitRange) {
  DataManager::SetCoins(100);
  DataManager::AddCoins(-30);
  EXPECT_EQ(DataManager::Coins(), 70);
  DataManager::AddCoins(std::int64_t{kMax});
  EXPECT_EQ(DataManager::Coins(), kMax);
  DataManager::SetCoins(-5);  // the setter itself takes any value
  DataManager::AddCoins(std::int64_t{kMin});
  EXPECT_EQ(DataManager::Coins(), kMin);

  struct Case {
    std::int32_t coins;
    std::int64_t delta;
    std::int32_t sum;
  };
  // The deltas at the 64-bit limits have the opposite sign to the coins, so the exact sum still
  // fits in 64 bits before clamping. kMax - 1 plus 1, and kMin plus the full span of 4294967295,
  // land exactly on kMax without being cut.
  const Case cases[] = {
      {kMax, 1, kMax},
      {kMax - 1, 1, kMax},
      {kMin, -1, kMin},
      {kMin, std::numeric_limits<std::int64_t>::max(), kMax},
      {kMax, std::numeric_limits<std::int64_t>::min(), kMin},
      {kMin, std::int64_t{kMax} - kMin, kMax},
      {5, -5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoinMath::ClampedSum(c.coins, c.delta), c.sum) << c.coins << " + " << c.delta;
}

}  // namespace

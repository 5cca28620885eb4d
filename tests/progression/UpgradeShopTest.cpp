// The upgrade shop: the default lines walked to their end, the damage table built from the
// multipliers, free and short-of-coins buys, clamped look-ups, and where a bought step lands in
// each mode.
#include "progression/UpgradeShop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/CastleContoller.h"
#include "core/BattleHooks.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/RemoteConfigLoader.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"
#include "progression/XPManager.h"
#include "weapons/Gun.h"

namespace {

using Cat = IncrementalCategory;

// Every test starts with a reset engine and an in-memory store, so no coins or upgrade indices
// carry over. SetUp and TearDown are also called by hand in the test that runs two modes.
class UpgradeShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    RemoteConfigLoader::GetReleaseConfig();  // the level-map mode: revamp on
  }
  void TearDown() override { eng::Engine::Reset(); }

  // Fills the tables without running a frame, so the shop's start, which applies the saved
  // indices, has not happened yet when this returns.
  static UpgradeShop* Create() {
    auto* shop = eng::CreateGameObject("UpgradeShop")->AddComponent<UpgradeShop>();
    shop->OverrideValues();  // the shipped tables (no remote record)
    return shop;
  }
};

TEST_F(UpgradeShopTest, TheDefaultCastleLineSellsNineteenStepsThenShowsMax) {
  UpgradeShop* shop = Create();
  DataManager::SetCoins(100000);
  std::vector<int> paid;
  // The coins are read before each buy and again after it, so every entry is the price really
  // charged; the loop ends with the first refused buy.
  for (int coins = DataManager::Coins(); shop->TryUpgrade(Cat::Castle); coins = DataManager::Coins())
    paid.push_back(coins - DataManager::Coins());
  // Nineteen prices from 50 to 950 add up to 9500, so the 100000 coins never limit the run.
  std::vector<int> expected;
  for (int price = 50; price <= 950; price += 50) expected.push_back(price);
  EXPECT_EQ(paid, expected);
  EXPECT_EQ(shop->CastleHealthIndex, 19);
  EXPECT_EQ(eng::Store().GetInt("CastleHealthIndex"), 19);
  EXPECT_FALSE(eng::Store().HasUnsavedChanges());  // every buy flushes
  EXPECT_FALSE(shop->CanUpgrade(Cat::Castle));
  EXPECT_EQ(shop->GetPrice(Cat::Castle), "Max");
  EXPECT_EQ(shop->GetCastleHealth(), 12000);
  EXPECT_EQ(shop->GetLevel(Cat::Castle), "Lvl. 20");
}

TEST_F(UpgradeShopTest, DamageIsTheBaseTimesEachMultiplierTruncatedInFloat) {
  UpgradeShop* shop = Create();
  // 104 stands where steps of 5 would give 105: in float, 50 * 2.1 comes out just under 105 and
  // truncation drops the fraction. Rounding to the nearest integer would change this entry.
  EXPECT_EQ(shop->WeaponDamageValue, (std::vector<int>{50,  55,  60,  65,  70,  75,  80,  85,  90,  95, 100,
                                                       104, 110, 115, 120, 125, 130, 135, 140, 145, 150}));
  eng::Pallimor::SetRemoteRecords(
      {{"IncrementalConfig",
        {{"BaseDamage", 10.0}, {"DamageValues", {1.0, 2.1}}, {"CastleValues", {7, 8}}}}});
  shop->OverrideValues();
  // With a base of 10 the float product with 2.1 rounds to exactly 21, so truncation takes
  // nothing.
  EXPECT_EQ(shop->WeaponDamageValue, (std::vector<int>{10, 21}));
  EXPECT_EQ(shop->CastleHealthValue, (std::vector<int>{7, 8}));
  EXPECT_EQ(shop->CastleHealthPrice.size(), 20u);  // the fields not sent keep the shipped tables
}

TEST_F(UpgradeShopTest, AForcedBuyIsFreeAndAShortPurseChangesNothing) {
  UpgradeShop* shop = Create();
  auto* arrow = eng::CreateGameObject("Arrow");
  shop->RecommandationArrow = {arrow};
  // The purse is empty, so an ordinary buy would be refused; the forced one advances the index
  // without charging.
  shop->ForceUpgrade(Cat::Damage);
  EXPECT_EQ(shop->WeaponDamageIndex, 1);
  EXPECT_EQ(DataManager::Coins(), 0);
  EXPECT_EQ(shop->GetWeaponDamage(), 55);

  DataManager::SetCoins(199);  // the next damage step costs 200
  EXPECT_FALSE(shop->TryUpgrade(Cat::Damage));
  EXPECT_EQ(shop->WeaponDamageIndex, 1);
  EXPECT_EQ(DataManager::Coins(), 199);
  EXPECT_EQ(eng::Store().GetInt("WeaponDamageIndex"), 1);
  EXPECT_FALSE(arrow->activeSelf());  // the suggestion stops

  // No upgrade line answers to this value, so each call falls back: no buy, "Max" for the price
  // and "Not Found" for the level.
  const auto unknown = static_cast<Cat>(7);
  EXPECT_FALSE(shop->CanUpgrade(unknown));
  EXPECT_FALSE(shop->TryUpgrade(unknown));
  EXPECT_EQ(shop->GetPrice(unknown), "Max");
  EXPECT_EQ(shop->GetLevel(unknown), "Not Found");
}

TEST_F(UpgradeShopTest, TheFireRateLabelShowsTheLastPriceThenMax) {
  UpgradeShop* shop = Create();
  // The last price is at index 25; one past it the label turns to "Max" while the fire rate still
  // has an entry to read, 1/29.
  shop->WeaponFirerateIndex = 25;
  EXPECT_EQ(shop->GetPrice(Cat::FireRate), "10000");
  shop->WeaponFirerateIndex = 26;
  EXPECT_EQ(shop->GetPrice(Cat::FireRate), "Max");
  EXPECT_FLOAT_EQ(shop->GetFireRate(), 1.0f / 29.0f);
  EXPECT_EQ(shop->GetLevel(Cat::Castle), "Lvl. 1");
}

TEST_F(UpgradeShopTest, LookUpsBeyondTheTablesReadTheLastEntry) {
  UpgradeShop* shop = Create();
  eng::Store().SetInt("CastleHealthIndex", 40);  // saved against a longer remote table
  eng::Store().SetInt("WeaponDamageIndex", -2);
  // Reads the indices back from the store. The negative one is corrected to 0, while the castle's
  // 40 is past the table, so its look-ups give the last health and the last price.
  shop->ApplyUpgrades();
  EXPECT_EQ(shop->GetCastleHealth(), 13000);
  EXPECT_EQ(shop->GetCastleHealthPrice(), 1000);
  EXPECT_EQ(shop->GetWeaponDamage(), 50);
  EXPECT_EQ(shop->WeaponDamageIndex, 0);
  EXPECT_FALSE(shop->TryUpgrade(Cat::Castle));
  shop->WeaponFirerateValue = {0.5f};  // shorter than its prices
  shop->WeaponFirerateIndex = 3;
  EXPECT_FLOAT_EQ(shop->GetFireRate(), 0.5f);
  // An empty table has no last entry to fall back on, so the battle's default damage is returned.
  shop->WeaponDamageValue.clear();
  EXPECT_EQ(shop->GetWeaponDamage(), BattleHooks::kDefaultWeaponDamage);
}

// The castle's health comes from the XP level here, not from the shop's castle index: no castle
// step is bought, yet level 3 gives 1250.
TEST_F(UpgradeShopTest, InTheUpgradableCardsModeCastleHealthFollowsTheCastleLevel) {
  RemoteConfigLoader::UpgradebaleCards.IsEnabled = true;
  UpgradeShop* shop = Create();
  auto* xp = eng::CreateGameObject("XPManager")->AddComponent<XPManager>();
  auto* castle = eng::CreateGameObject("Castle")->AddComponent<CastleContoller>();
  eng::Engine::Frame();
  xp->Save.SetLevel(3);
  EXPECT_EQ(shop->GetCastleHealth(), 1250);
  EXPECT_EQ(BattleHooks::CastleHealth(), 1250);
  // The battle's pool is the health shown everywhere else, not the castle line's.
  shop->ApplyUpgrades();
  EXPECT_EQ(castle->castleHealth, 1250);
  xp->Save.SetLevel(25);
  EXPECT_EQ(shop->GetCastleHealth(), 13000);
}

// Where a bought step lands: the revamp modes wait for the next battle start; the wave-level
// mode applies at once, except to the castle, whose pool no battle start touches there.
TEST_F(UpgradeShopTest, TheModeDecidesWhenABoughtStepLands) {
  struct Case {
    bool waveLevel;
    // The two values after the buy tell whether a step landed at once; the castle value after the
    // start tells whether the battle start refilled the pool.
    float fireRateAfterBuy;
    float damageAfterBuy;
    int castleAfterStart;
  };
  for (const Case& c : {Case{false, 0.9f, 50.0f, 750}, Case{true, 0.25f, 55.0f, 480}}) {
    SCOPED_TRACE(c.waveLevel ? "wave-level" : "revamp");
    // The framework sets up once per test, so the second mode needs its own clean engine and
    // store.
    TearDown();
    SetUp();
    if (c.waveLevel) {
      eng::Pallimor::SetRemoteRecords({{"SkardenLevelsConfig", {{"IsEnabled", true}}}});
      // SetUp has already read the configuration without this record, so it is read again to
      // switch the mode.
      RemoteConfigLoader::GetReleaseConfig();
    }
    UpgradeShop* shop = Create();
    auto* gun = eng::CreateGameObject("Turret")->AddComponent<Gun>();
    auto* castle = eng::CreateGameObject("Castle")->AddComponent<CastleContoller>();
    eng::Engine::Frame();  // the shop's start applies the saved indices
    EXPECT_FLOAT_EQ(gun->fireRate, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(gun->Damage, 50.0f);
    castle->castleHealth = 480;               // hit
    // A planted value shows whether a buy touched the gun: 0.9 stays in the revamp case and
    // becomes 0.25 in wave-level.
    gun->fireRate = gun->GunFirerate = 0.9f;  // not the shop's
    DataManager::SetCoins(10000);
    ASSERT_TRUE(shop->TryUpgrade(Cat::FireRate));
    ASSERT_TRUE(shop->TryUpgrade(Cat::Castle));
    ASSERT_TRUE(shop->TryUpgrade(Cat::Damage));
    EXPECT_FLOAT_EQ(gun->fireRate, c.fireRateAfterBuy);
    EXPECT_FLOAT_EQ(gun->Damage, c.damageAfterBuy);
    EXPECT_EQ(castle->castleHealth, 480);
    GameEvents::GameStarted();
    EXPECT_FLOAT_EQ(gun->fireRate, 0.25f);
    EXPECT_FLOAT_EQ(gun->GunFirerate, 0.25f);
    EXPECT_FLOAT_EQ(gun->Damage, 55.0f);
    // The revamp start refills the pool to the bought 750, wiping out the hit; wave-level leaves
    // the 480.
    EXPECT_EQ(castle->castleHealth, c.castleAfterStart);
    EXPECT_EQ(DataManager::Coins(), 10000 - 20 - 50 - 100);
  }
}

// Start-up, step 5: the remote loader's Init replaces the content tables.
TEST_F(UpgradeShopTest, TheRemoteLoaderOverridesTheContentTables) {
  auto* shop = eng::CreateGameObject("UpgradeShop")->AddComponent<UpgradeShop>();
  // Planted so that the comparison below passes only if Init has replaced the table.
  shop->CastleHealthValue = {1, 2};
  auto* loader = eng::CreateGameObject("RemoteConfigLoader")->AddComponent<RemoteConfigLoader>();
  eng::Pallimor::SetRemoteRecords({{"IncrementalConfig", {{"CastleValues", {900, 950, 990}}}}});
  bool done = false;
  loader->Init([&done] { done = true; });
  // Checked straight after Init with no frame run, so the callback has to come before Init
  // returns.
  EXPECT_TRUE(done);
  EXPECT_EQ(shop->CastleHealthValue, (std::vector<int>{900, 950, 990}));
  EXPECT_EQ(shop->WeaponDamageValue.size(), 21u);
}

}  // namespace

// The upgrade shop in the real battle: in the wave-level mode a bought fire-rate step reaches the
// turret at once, with its banner and sounds; in the level-map mode it waits for the next battle.
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "core/DataManager.h"
#include "platform/base/Trace.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "progression/UpgradeShop.h"
#include "weapons/Gun.h"

namespace {

// Collects the name of each sound traced during its lifetime. The trace holds its address, so it
// cannot be copied.
class Sounds : public eng::trace::Sink {
 public:
  Sounds() { eng::trace::SetSink(this); }
  ~Sounds() override { eng::trace::SetSink(nullptr); }
  Sounds(const Sounds&) = delete;
  Sounds& operator=(const Sounds&) = delete;
  void Write(const eng::trace::Record& record) override {
    if (record["k"] == "sound") names.push_back(record["name"]);
  }
  std::vector<std::string> names;
};

// Gives an empty text when the banner widget does not exist, so the comparison fails instead of
// dereferencing null.
std::string Banner() {
  eng::ui::RectTransform* banner = eng::ui::FindWidget("HUD/Banners/HighlightedText/Text");
  return banner ? banner->gameObject()->GetComponent<eng::ui::Text>()->text : "";
}

}  // namespace

TEST_F(FlowTest, AWaveLevelBuyReachesTheTurretAtOnceWithItsBanner) {
  ASSERT_NE(StartBattle({{"SkardenLevelsConfig", {{"IsEnabled", true}}}}), nullptr);
  Frames(70);  // the turret's start sequence has run
  Gun* gun = Gun::Instance();
  UpgradeShop* shop = UpgradeShop::Instance();
  ASSERT_NE(gun, nullptr);
  ASSERT_NE(shop, nullptr);
  // Set after the start-up, so the balance is exactly 100 when the shop takes its price of 20 and
  // leaves 80.
  DataManager::SetCoins(100);
  // Created only now, so sounds from the start-up stay out of the list and the buy alone must give
  // the click and the purchase, in that order.
  Sounds sounds;
  ASSERT_TRUE(shop->TryUpgrade(IncrementalCategory::FireRate));
  // One step shortens the time between shots from 1/3 s to 1/4 s. The gun holds the rate in two
  // fields, and both must follow.
  EXPECT_FLOAT_EQ(gun->fireRate, 0.25f);
  EXPECT_FLOAT_EQ(gun->GunFirerate, 0.25f);
  EXPECT_EQ(DataManager::Coins(), 80);
  EXPECT_EQ(Banner(), "Firerate Increased");
  EXPECT_EQ(sounds.names, (std::vector<std::string>{"Click", "Purchase"}));
}

TEST_F(FlowTest, ALevelMapBuyWaitsForTheNextBattle) {
  ASSERT_NE(StartBattle(), nullptr);
  Frames(70);
  Gun* gun = Gun::Instance();
  ASSERT_NE(gun, nullptr);
  ASSERT_NE(UpgradeShop::Instance(), nullptr);
  // In this mode the upgrade only moves the saved index to 1; the running turret keeps its 1/3 s.
  UpgradeShop::Instance()->ForceUpgrade(IncrementalCategory::FireRate);
  EXPECT_FLOAT_EQ(gun->fireRate, 1.0f / 3.0f);
  EXPECT_EQ(eng::Store().GetInt("WeaponFirerateIndex"), 1);
}

TEST_F(FlowTest, TheLevelEndReportCarriesTheShopsIndices) {
  // Saved before the battle starts, and all different, so a report that mixed up two of the
  // indices would fail.
  eng::Store().SetInt("CastleHealthIndex", 4);
  eng::Store().SetInt("WeaponDamageIndex", 2);
  eng::Store().SetInt("WeaponFirerateIndex", 7);
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  Frames(3);
  gm->OnGameWin();
  const nlohmann::ordered_json* report = nullptr;
  // The report comes some frames after the win, so the loop polls for up to 300. The pointer goes
  // into the service's call list; it stays usable because the loop ends once it is set and no
  // further frame runs.
  for (int i = 0; i < 300 && !report; ++i) {
    Frames(1);
    for (const auto& call : eng::Pallimor::Calls())
      if (call["op"] == "OnGameFinished") report = &call;
  }
  ASSERT_NE(report, nullptr);
  const auto& properties = (*report)["args"]["eventProperties"];
  // The indices travel as strings, not numbers.
  EXPECT_EQ(properties["FireRate"], "7");
  EXPECT_EQ(properties["Damage"], "2");
  EXPECT_EQ(properties["Health"], "4");
}

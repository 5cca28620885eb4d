// The tester entries on the real start-up scene: their order, the experience total, and the
// chest and wave buttons through the same operations the game uses.
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "chests/ChestsManager.h"
#include "core/CardEvents.h"
#include "core/DataManager.h"
#include "platform/base/Clock.h"
#include "platform/base/Trace.h"
#include "platform/debug/Editor.h"
#include "progression/XPManager.h"

namespace {

// The ASSERT leaves only this helper: a missing button fails the test, but the caller's next lines
// still run. The action runs directly, without a frame passing.
void Press(const char* path) {
  const eng::editor::Button* button = eng::editor::FindButton(path);
  ASSERT_NE(button, nullptr) << path;
  button->action();
}

// Counts the units killed by the generator's clears while it is installed.
class Deaths : public eng::trace::Sink {
 public:
  // The trace keeps this object's address, so it must stay in place while installed; that is why
  // copying is deleted. The destructor clears the sink instead of restoring an earlier one, so two
  // of these must not overlap.
  Deaths() { eng::trace::SetSink(this); }
  ~Deaths() override { eng::trace::SetSink(nullptr); }
  Deaths(const Deaths&) = delete;
  Deaths& operator=(const Deaths&) = delete;
  void Write(const eng::trace::Record& r) override {
    // The empty defaults let records without these keys pass through uncounted.
    if (r.value("k", "") == "death" && r.value("killer", "") == "ClearWave") ++byClearWave;
  }
  int byClearWave = 0;
};

}  // namespace

TEST_F(FlowTest, TheTesterEntriesComeInTheirOrder) {
  ASSERT_NE(StartBattle(), nullptr);
  std::vector<std::string> entries, buttons;
  // Only these three names are compared, so other entries may be registered without breaking the
  // test, while the relative order still counts.
  for (const eng::editor::Entry* e : eng::editor::Entries())
    if (e->name == "Coins" || e->name == "XP" || e->name == "CARDS") entries.push_back(e->name);
  for (const eng::editor::Button* b : eng::editor::Buttons())
    if (b->group != "Waves") buttons.push_back(b->group.empty() ? b->label : b->group + "/" + b->label);
  EXPECT_EQ(entries, (std::vector<std::string>{"Coins", "XP", "CARDS"}));
  EXPECT_EQ(buttons, (std::vector<std::string>{"Coins/+1000", "XP/+1000", "CARDS/+1000", "ADD CHEST",
                                               "10s CHEST", "KILL WAVE", "Chests/UNLOCK", "Chests/OPEN"}));
}

TEST_F(FlowTest, TheXPEntryIsTheTotalOverEveryLevelAndRaisesNoLevelUp) {
  ASSERT_NE(StartBattle(), nullptr);
  XPManager* xp = XPManager::Instance();
  ASSERT_NE(xp, nullptr);
  xp->Config.XPForNextLevel = {10, 20};
  std::vector<int> changed;
  int levelUps = 0;
  CardEvents::OnXPChanged.Subscribe(
      nullptr, [&changed](int amount) { changed.push_back(amount); }, &kKey);
  CardEvents::OnLevelUp.Subscribe(
      nullptr, [&levelUps] { ++levelUps; }, &kKey);
  const eng::editor::Entry* entry = eng::editor::FindEntry("XP");
  ASSERT_NE(entry, nullptr);
  struct Case {
    int set, level, amount, total;
  };
  // With thresholds 10 and 20, a total of 35 pays 10 and then 20, giving level 2 with 5 left; 15
  // pays only the first, giving level 1 with 5 left. A total of exactly 30 already reaches level
  // 2, and a negative one is held at 0.
  for (const Case& c : {Case{30, 2, 0, 30}, Case{35, 2, 5, 35}, Case{15, 1, 5, 15}, Case{-4, 0, 0, 0}}) {
    changed.clear();
    entry->set(c.set);
    EXPECT_EQ(xp->CurrentLevel(), c.level) << c.set;
    EXPECT_EQ(xp->CurrentXp(), c.amount) << c.set;
    EXPECT_EQ(entry->get(), c.total) << c.set;
    // One raise per set, carrying 0 whatever the new total is.
    EXPECT_EQ(changed, std::vector<int>{0}) << c.set;
  }
  EXPECT_EQ(levelUps, 0);
  // A stored level beyond the thresholds counts only those that exist.
  xp->Save.SetLevel(6);
  xp->Save.SetAmount(4);
  EXPECT_EQ(entry->get(), 34);
  // The button sets the total read above plus 1000: 1034 less both thresholds, 30, leaves 1004,
  // and the stored level drops from 6 to 2.
  Press("XP/+1000");
  EXPECT_EQ(xp->CurrentLevel(), 2);
  EXPECT_EQ(xp->CurrentXp(), 1004);
}

TEST_F(FlowTest, TheCoinsEntrySetsTheStoredCoinsAndTheCounter) {
  ASSERT_NE(StartBattle(), nullptr);
  // Setting replaces the stored coins, so the 1500 below does not depend on what start-up gave.
  eng::editor::FindEntry("Coins")->set(500);
  Press("Coins/+1000");
  EXPECT_EQ(DataManager::Coins(), 1500);
  EXPECT_EQ(eng::editor::FindEntry("Coins")->get(), 1500);
}

TEST_F(FlowTest, TheChestButtonsFillSlotsAndLeaveTenSecondsOnTheUnlock) {
  ASSERT_NE(StartBattle(), nullptr);
  ChestsManager* chests = ChestsManager::Instance();
  ASSERT_NE(chests, nullptr);
  // No unlock running: the stored start moves 10 s on.
  const std::int64_t before = chests->GetUnlockStartDate();
  Press("10s CHEST");
  EXPECT_EQ(chests->GetUnlockStartDate(), before + 10 * eng::kTicksPerSecond);

  for (int i = 0; i < 5; ++i) Press("ADD CHEST");  // the slots fill, then nothing more
  EXPECT_EQ(chests->GetCollectedChestsCount(), chests->Config->MaxChests);
  Press("Chests/UNLOCK");
  EXPECT_EQ(chests->GetCurrentUnlockChestIndex(), 0);
  // Moves the remaining time off its starting value, so the next press is seen to set it to
  // exactly 10 s, not to shift it by 10 s.
  eng::WallClock().Advance(7 * eng::kTicksPerSecond);
  Press("10s CHEST");
  EXPECT_EQ(chests->TimeBeforeUnlockIsReady(), 10 * eng::kTicksPerSecond);
  eng::WallClock().Advance(10 * eng::kTicksPerSecond);
  // The clock jump alone is not relied on; a frame runs before readiness is checked.
  Frames(1);
  EXPECT_TRUE(chests->IsReady(0));
  Press("Chests/OPEN");
  EXPECT_EQ(chests->GetCollectedChest(0), nullptr);
  EXPECT_GT(DataManager::Coins(), 0);
}

TEST_F(FlowTest, TheKillWaveButtonClearsTheReleasedWave) {
  ASSERT_NE(StartBattle(), nullptr);
  LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  ASSERT_NE(generator, nullptr);
  // The HUD presses Play and the first wave walks out.
  for (int i = 0; i < 600 && generator->ReleasedUnitsAlive() == 0; ++i) Frames(1);
  // The loop above stops at the first unit; counting then would miss those still to come.
  Frames(60);  // the whole wave is out
  ASSERT_GT(generator->ReleasedUnitsAlive(), 0);
  // Copied before the press, because the live count falls as the units die.
  const int released = generator->ReleasedUnitsAlive();
  Deaths deaths;
  Press("KILL WAVE");
  Frames(released + 2);  // one unit a frame
  EXPECT_EQ(deaths.byClearWave, released);
}

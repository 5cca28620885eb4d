// Opening a chest is all or nothing on disk: a child process opens a ready chest on a real save
// folder and is killed at each step of the opening; a fresh open of the folder then finds either
// the chest still in its slot with nothing granted, or the loot granted and the slot empty.
#include <signal.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "ChestsFixture.h"
#include "core/ChestEvents.h"
#include "core/CurrencyEvents.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/data/StoreTestSupport.h"

namespace {

using chests_test::TestCard;

[[noreturn]] void Die() {
  kill(getpid(), SIGKILL);
  _exit(3);  // not reached
}

// A card that kills the process right after its copies are written, when armed.
class KillingCard : public TestCard {
 public:
  static inline bool armed = false;
  void Collect(int amount) override {
    TestCard::Collect(amount);
    if (armed) Die();
  }
};

enum class Step { None, CoinsChanged, CardCollected, Announced };

struct Saved {
  std::string slot;
  int ready, coins, cards, freeChests;
};

class ChestOpenKillTest : public chests_test::ChestsFixture {
 protected:
  void SetUp() override {
    ChestsFixture::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("castle_chest_kill_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    auto card = std::make_shared<KillingCard>();
    card->ID = "Sword";
    config->_LootableConfigs = {card};
  }
  void TearDown() override {
    ChestsFixture::TearDown();
    std::filesystem::remove_all(dir);
  }

  // A save with the first chest ready in slot 0, no coins, no copies and one free chest.
  void WriteStartState() {
    eng::Engine::Reset();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(eng::Store().Open(dir));
    ChestsManager* manager = Create();
    ASSERT_TRUE(manager->CollectNewChest());
    manager->Save.SetChestUnlocked(0, true);
    manager->Save.SetFreeChestCount(1);
    ASSERT_TRUE(eng::Store().Save());
    eng::Engine::Reset();
  }

  Saved Read() {
    eng::Engine::Reset();
    eng::Store().Open(dir);
    eng::KeyValueStore& s = eng::Store();
    Saved saved{s.GetString("ZQ_ChestSave_Chest_ID_0"), s.GetInt("ZQ_ChestSave_Chest_Unlocked_0"),
                s.GetInt("Coins"), s.GetInt(TestCard::Key("Sword")), s.GetInt("ZQ_FreeChest_Count")};
    eng::Engine::Reset();
    return saved;
  }

  // Opens the chest (or the free chest) in a child, killed at `step`.
  void OpenInChild(Step step, bool freeChest) {
    store_test::Child child([&]() -> std::string {
      eng::Engine::Reset();
      eng::log::SetConsoleEnabled(false);
      eng::Store().Open(dir);
      ChestsManager* manager = Create();
      KillingCard::armed = step == Step::CardCollected;
      if (step == Step::CoinsChanged)
        CurrencyEvents::OnCoinsUpdated.Subscribe(
            nullptr, [] { Die(); }, &dir);
      if (step == Step::Announced)
        ChestEvents::OnChestOpened.Subscribe(
            nullptr, [] { Die(); }, &dir);
      eng::SharedRandom().ScriptFloats({1.0f});
      const bool opened =
          freeChest ? manager->OpenFreeChest(1).has_value() : manager->OpenChestIndex(0, 1).has_value();
      return opened ? "" : "nothing opened";
    });
    const std::string result = child.Wait();
    if (step == Step::None)
      EXPECT_EQ(result, "");
    else
      EXPECT_NE(result.find("died"), std::string::npos) << result;
  }

  std::filesystem::path dir;
};

TEST_F(ChestOpenKillTest, AKillAtAnyStepKeepsTheChestOrTheWholeLoot) {
  const Saved kept{"T1", 1, 0, 0, 1};
  const Saved granted{"", 0, 100, 4, 1};
  struct Case {
    const char* what;
    Step step;
    const Saved& expected;
  } cases[] = {
      {"killed as the coins change", Step::CoinsChanged, kept},
      {"killed after the cards were collected", Step::CardCollected, kept},
      {"killed as the opening is announced", Step::Announced, granted},
      {"not killed", Step::None, granted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStartState();
    OpenInChild(c.step, false);
    const Saved saved = Read();
    EXPECT_EQ(saved.slot, c.expected.slot);
    EXPECT_EQ(saved.ready, c.expected.ready);
    EXPECT_EQ(saved.coins, c.expected.coins);
    EXPECT_EQ(saved.cards, c.expected.cards);
  }
}

TEST_F(ChestOpenKillTest, AFreeChestIsTakenInTheSameTransactionAsItsLoot) {
  config->_freeChest = config->_configs.front();
  for (const Step step : {Step::CardCollected, Step::None}) {
    WriteStartState();
    OpenInChild(step, true);
    const Saved saved = Read();
    const bool killed = step != Step::None;
    EXPECT_EQ(saved.freeChests, killed ? 1 : 0);
    EXPECT_EQ(saved.coins, killed ? 0 : 100);
    EXPECT_EQ(saved.cards, killed ? 0 : 4);
  }
}

}  // namespace

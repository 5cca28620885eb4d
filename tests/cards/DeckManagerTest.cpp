/*
 * Wakes a DeckManager on a small hand-made card set and checks what it reads from the key-value
 * store, what it answers and what it writes back. The config supplies the fixed data and the store
 * the player's copies, levels and selections; a DeckCardInstance is a view joining one card's
 * config with its shared save. Tests that need stored values put them in before Create, since
 * loading happens as the manager wakes. After loads and upgrades the store must also have no
 * unsaved changes left.
 */
#include "cards/DeckManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "cards/DeckCardMeleeConfig.h"
#include "cards/DeckCardRangeConfig.h"
#include "cards/DeckCardWeaponConfig.h"
#include "core/CardEvents.h"
#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/debug/Editor.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"

namespace {

using eng::log::Level;
constexpr const char* kMelee = "DeckCardMeleeConfig";
constexpr const char* kRange = "DeckCardRangeConfig";
constexpr const char* kWeapon = "DeckCardWeaponConfig";

// These helpers spell the store keys out in full, so a change to the key format on the manager's
// side shows up as failing tests instead of passing unnoticed.
std::string Amount(const std::string& id) { return std::string("ZQ_DeckSave_CardAmount_").append(id); }
std::string LevelKey(const std::string& id) { return std::string("ZQ_DeckSave_Cardlvl_").append(id); }
std::string Selected(const std::string& type) { return std::string("ZQ_DeckSave_Selected_").append(type); }

// Sword and Axe are melee starters (Sword first), Bow a ranged starter; the weapons have none.
// Row i of the level table: cost 100 + 10 i, copies 1 + i, experience 5 + i.
class DeckManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    config = std::make_shared<DeckGlobalConfig>();
    Card<DeckCardMeleeConfig>("Sword", Rarity::Common, true);
    Card<DeckCardMeleeConfig>("Axe", Rarity::Common, true);
    Card<DeckCardRangeConfig>("Bow", Rarity::Common, true);
    Card<DeckCardWeaponConfig>("Cannon", Rarity::Rare);
    Card<DeckCardWeaponConfig>("Ballista", Rarity::Legendary);
    // Six rows, 0 to 5. A card's real level may reach 6, one past the last row, and that is its
    // maximum: there is no row to pay for a further step.
    for (int i = 0; i < 6; ++i) {
      config->_levelsCost.push_back(100 + 10 * i);
      config->_levelsCards.push_back(1 + i);
      config->_levelsXPGiven.push_back(5 + i);
    }
    config->_startLevelPerRarity = {0, 2, 4};  // Legendary (3) is past the end: it takes 4
  }
  void TearDown() override { eng::Engine::Reset(); }

  template <class T>
  std::shared_ptr<T> Card(const std::string& id, Rarity rarity, bool starter = false) {
    auto card = std::make_shared<T>();
    card->ID = id;
    card->Rarity = rarity;
    card->IsDefault = starter;
    config->_configs.push_back(card);
    return card;
  }

  // A manager whose content is in place before it wakes, as the start-up scene builds it.
  DeckManager* Create(const char* name = "DeckManager") {
    // The object is switched off first so that AddComponent does not wake the manager before
    // Config is assigned; switching it on does. Anything the load should see, such as store
    // entries or disabled cards, must be in place before this call.
    eng::GameObject* object = eng::CreateGameObject(name);
    object->SetActive(false);
    auto* manager = object->AddComponent<DeckManager>();
    manager->Config = config;
    object->SetActive(true);
    return manager;
  }

  // Survives the engine resets inside the table-driven tests, so each case gets a fresh manager
  // over the same cards.
  std::shared_ptr<DeckGlobalConfig> config;
};

using Stored = std::variant<std::monostate, int, std::string>;  // monostate: no key

// A monostate value matches neither branch and leaves the key absent.
void Put(const std::string& key, const Stored& value) {
  if (const int* number = std::get_if<int>(&value)) eng::Store().SetInt(key, *number);
  if (const std::string* text = std::get_if<std::string>(&value)) eng::Store().SetString(key, *text);
}

// Walks the raw entries instead of using GetInt or GetString, so the stored type counts too: a
// text value where a number is expected stays distinguishable from 0. A missing key gives
// monostate, which lets a case demand absence by listing {}.
Stored Get(const std::string& key) {
  if (!eng::Store().HasKey(key)) return {};
  for (const auto& [k, v] : eng::Store().Entries()) {
    if (k != key) continue;
    if (const auto* number = std::get_if<std::int32_t>(&v)) return *number;
    return std::get<std::string>(v);
  }
  return {};
}

// The maps and the after list are partial: only the entries a case names are checked, so an empty
// map asserts nothing. The warning count is exact.
struct LoadCase {
  const char* name;
  std::vector<std::pair<std::string, Stored>> before;
  std::map<std::string, std::string> selected;  // by type, as loaded
  std::map<std::string, int> amounts;           // as loaded
  std::map<std::string, int> levels;            // as loaded
  std::vector<std::pair<std::string, Stored>> after;
  int warnings;
};

TEST_F(DeckManagerTest, LoadReadsTheStoreAndRepairsItsStarterAndSelectionKeys) {
  // A stored 0 keeps a starter at 0, so it is the missing key, not the value, that earns the 2
  // starter copies. Warnings count one per bad entry: "Gone" and the Bow in the weapon slot make
  // 2. Levels are capped so that start plus saved level is at most 6: Ballista starts at 4 and 9
  // reads as 2, Cannon starts at 2 and reads as 4. Sword's 6 is exactly the cap and gives no
  // warning. Cannon's 2147483647 would overflow if the start level were simply added to it.
  const std::vector<LoadCase> cases = {
      {"first run: starters get copies, stored, and the first starter of a type is selected",
       {},
       {{kMelee, "Sword"}, {kRange, "Bow"}, {kWeapon, ""}},
       {{"Sword", 2}, {"Axe", 2}, {"Bow", 2}, {"Cannon", 0}},
       {{"Sword", 0}},
       {{Amount("Sword"), 2},
        {Amount("Axe"), 2},
        {Amount("Cannon"), {}},
        {Selected(kMelee), std::string("Sword")},
        {Selected(kRange), std::string("Bow")},
        {Selected(kWeapon), {}}},
       0},
      {"a starter whose copies were spent is not refilled",
       {{Amount("Sword"), 0}, {LevelKey("Sword"), 3}, {Amount("Axe"), 5}},
       {{kMelee, "Sword"}},
       {{"Sword", 0}, {"Axe", 5}},
       {{"Sword", 3}},
       {{Amount("Sword"), 0}},
       0},
      {"a stored selection is kept, a stale one falls back to the starter or to none",
       {{Selected(kMelee), std::string("Axe")},
        {Selected(kRange), std::string("Gone")},
        {Selected(kWeapon), std::string("Bow")}},  // a card of another type
       {{kMelee, "Axe"}, {kRange, "Bow"}, {kWeapon, ""}},
       {},
       {},
       {{Selected(kMelee), std::string("Axe")},
        {Selected(kRange), std::string("Bow")},
        {Selected(kWeapon), std::string("")}},
       2},
      {"text or negative counts read as 0 and stay as they are until written",
       {{Amount("Cannon"), std::string("lots")}, {LevelKey("Cannon"), -4}, {Amount("Sword"), -1}},
       {},
       {{"Cannon", 0}, {"Sword", 0}},
       {{"Cannon", 0}},
       {{Amount("Cannon"), std::string("lots")}, {Amount("Sword"), -1}},
       3},
      {"a level past the end of the table reads as the last one",
       {{LevelKey("Ballista"), 9}, {LevelKey("Cannon"), 2147483647}, {LevelKey("Sword"), 6}},
       {},
       {},
       {{"Ballista", 2}, {"Cannon", 4}, {"Sword", 6}},  // rows 6 of 6: each at its maximum
       {{LevelKey("Ballista"), 9}},
       2},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test, not per case, so the store of the previous case has to be cleared
    // here.
    eng::Engine::Reset();
    for (const auto& [key, value] : c.before) Put(key, value);
    // Must exist before Create, because the warnings come out while the manager wakes.
    eng::log::Capture log;
    DeckManager* deck = Create();
    EXPECT_EQ(log.Count(Level::Warning), c.warnings);
    for (const auto& [type, id] : c.selected) EXPECT_EQ(deck->Save.GetSelectedItemID(type), id) << type;
    for (const auto& [id, amount] : c.amounts) EXPECT_EQ(deck->GetSave(id)->Amount(), amount) << id;
    for (const auto& [id, level] : c.levels) EXPECT_EQ(deck->GetSave(id)->Level(), level) << id;
    for (const auto& [key, value] : c.after) EXPECT_TRUE(Get(key) == value) << key;
    // Repaired selections and granted starter copies must already be saved when loading ends, not
    // wait for a later write.
    EXPECT_FALSE(eng::Store().HasUnsavedChanges());
  }
}

TEST_F(DeckManagerTest, RealLevelAddsTheRarityStartClampedToTheLastEntry) {
  DeckManager* deck = Create();
  // Cannon is Rare: start 2 plus saved level 1 gives 3. Ballista has saved level 0 and shows its
  // clamped start, 4.
  deck->GetSave("Cannon")->SetLevel(1);
  EXPECT_EQ(deck->GetCardInstance("Sword")->GetRealLevel(), 0);
  EXPECT_EQ(deck->GetCardInstance("Cannon")->GetRealLevel(), 3);
  EXPECT_EQ(deck->GetCardInstance("Ballista")->GetRealLevel(), 4);
}

// The level here is the saved one, without the rarity's start level. Coins and copies are the
// holdings before the upgrade.
struct UpgradeCase {
  const char* name;
  const char* id;
  int level, amount, coins;
  // Expected afterwards; xp -1 when none is granted.
  int levelAfter, amountAfter, coinsAfter, xp;
  // The coins still missing before the upgrade, never negative: Sword costs 100, so 99 coins leave
  // 1. At the maximum level it is 0.
  int moneyNeeded;
};

TEST_F(DeckManagerTest, DoUpgradeSpendsTheSavedLevelRowsCopiesAndTheRealLevelRowsCoinsAndXP) {
  // Two different rows are in play. Cannon at saved level 3 pays the copies of row 3 (4, so 9
  // becomes 5) but the coins and experience of row 2 + 3 = 5 (150 and 10, so 1000 becomes 850).
  // For a Common card both rows coincide, so only the Rare cases would reveal a mix-up.
  const std::vector<UpgradeCase> cases = {
      {"common: every row is the saved level's", "Sword", 0, 3, 500, 1, 2, 400, 5, 0},
      {"rare: copies of row 0, coins and experience of row 2", "Cannon", 0, 1, 500, 1, 0, 380, 7, 0},
      {"too few copies", "Sword", 1, 1, 500, 1, 1, 500, -1, 0},
      {"too few coins", "Sword", 0, 3, 99, 0, 3, 99, -1, 1},
      {"exactly enough of both", "Cannon", 2, 3, 140, 3, 0, 0, 9, 0},
      {"the last row", "Cannon", 3, 9, 1000, 4, 5, 850, 10, 0},
      {"at the maximum level", "Cannon", 4, 50, 1000, 4, 50, 1000, -1, 0},
  };
  for (const UpgradeCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Engine::Reset();
    DeckManager* deck = Create();
    DataManager::SetCoins(c.coins);
    // The view is a copy, yet its Save is shared with the deck, so the values set below are the
    // ones the manager sees.
    auto card = *deck->GetCardInstance(c.id);
    card.Save->SetLevel(c.level);
    card.Save->SetAmount(c.amount);
    EXPECT_EQ(card.MoneyNeededToUpgrade(), c.moneyNeeded);
    // The expected xp doubles as the flag for an allowed upgrade, as a refused one grants none and
    // stays at -1.
    EXPECT_EQ(card.CanUpgrade(), c.xp >= 0);
    int xp = -1;
    int coinsWhenGranted = -1;
    // Holds references to this pass's locals, so it has to be assigned anew in each pass. It also
    // records the balance at the moment of the grant, which is how the order of the two steps is
    // checked.
    DeckManager::AddXP = [&](int amount) {
      xp = amount;
      coinsWhenGranted = DataManager::Coins();
    };
    card.DoUpgrade();
    EXPECT_EQ(card.Save->Level(), c.levelAfter);
    EXPECT_EQ(card.Save->Amount(), c.amountAfter);
    // The default of -1 makes a missing key fail even where 0 is expected, so refused upgrades are
    // held to correct stored values as well.
    EXPECT_EQ(eng::Store().GetInt(LevelKey(c.id), -1), c.levelAfter);
    EXPECT_EQ(eng::Store().GetInt(Amount(c.id), -1), c.amountAfter);
    EXPECT_EQ(DataManager::Coins(), c.coinsAfter);
    EXPECT_EQ(xp, c.xp);
    if (c.xp >= 0) {
      EXPECT_EQ(coinsWhenGranted, c.coins);  // experience before the coins are taken
    }
    EXPECT_FALSE(eng::Store().HasUnsavedChanges());
  }
}

TEST_F(DeckManagerTest, AtTheMaximumLevelNothingMoreIsOffered) {
  DeckManager* deck = Create();
  DataManager::SetCoins(0);
  auto card = *deck->GetCardInstance("Ballista");  // starts at row 4 of 6
  card.Save->SetLevel(2);
  EXPECT_TRUE(card.IsLevelMax());
  // With no row left the copies needed read 1, not 0, while price, shortfall and experience all
  // read 0.
  EXPECT_EQ(card.UpgradeCardsNeeded(), 1);
  EXPECT_EQ(card.UpgradePrice(), 0);
  EXPECT_EQ(card.MoneyNeededToUpgrade(), 0);
  EXPECT_EQ(card.XPGainForNextLevel(), 0);
  EXPECT_FALSE(card.HasEnoughCardsToUpgrade());
  card.Save->SetLevel(1);
  EXPECT_FALSE(card.IsLevelMax());
  // One level below the maximum, copies come from row 1 (1 + 1), and price and experience from row
  // 4 + 1 = 5. With no coins the shortfall is the whole price.
  EXPECT_EQ(card.UpgradeCardsNeeded(), 2);
  EXPECT_EQ(card.UpgradePrice(), 150);
  EXPECT_EQ(card.XPGainForNextLevel(), 10);
  EXPECT_EQ(card.MoneyNeededToUpgrade(), 150);
}

TEST_F(DeckManagerTest, HasCardToUpgradeNeedsOneCardWithBothCopiesAndCoins) {
  DeckManager* deck = Create();
  DataManager::SetCoins(99);
  EXPECT_FALSE(deck->HasCardToUpgrade());  // the starters' copies but not the coins
  DataManager::SetCoins(100);
  EXPECT_TRUE(deck->HasCardToUpgrade());
  for (const char* id : {"Sword", "Axe", "Bow"}) deck->GetSave(id)->SetAmount(0);
  // The 100 coins would pay for a starter that has no copies, and Cannon has copies but costs
  // more. The answer must stay false when the two conditions are met by different cards.
  deck->GetSave("Cannon")->SetAmount(1);  // enough copies, but its row 2 costs 120
  EXPECT_FALSE(deck->HasCardToUpgrade());
}

TEST_F(DeckManagerTest, CollectingSelectsTheFirstCardOfATypeExceptAMeleeCard) {
  // Without starters nothing is selected on load, so every slot is empty when collecting begins.
  for (const auto& card : config->_configs) card->IsDefault = false;
  DeckManager* deck = Create();
  int changes = 0;
  eng::GameObject* listener = eng::CreateGameObject("Listener");
  CardEvents::OnSelectionChanged.Subscribe(
      listener, [&] { ++changes; }, &changes);

  // Chest loot reaches the deck through the card's Collect.
  deck->GetCardConfig("Sword")->Collect(3);
  EXPECT_EQ(deck->GetSave("Sword")->Amount(), 3);
  EXPECT_EQ(eng::Store().GetInt(Amount("Sword")), 3);
  EXPECT_EQ(deck->Save.GetSelectedItemID(kMelee), "");
  EXPECT_EQ(changes, 0);

  deck->GetCardConfig("Ballista")->Collect(1);
  deck->CollectCards("Cannon", 2);
  // Ballista filled the empty slot; Cannon, collected afterwards, must neither replace it nor
  // raise the event again. It still counts as unlocked, which is separate from being selected.
  EXPECT_EQ(deck->Save.GetSelectedItemID(kWeapon), "Ballista");
  EXPECT_EQ(eng::Store().GetString(Selected(kWeapon)), "Ballista");
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(deck->IsUnlocked("Cannon"));
  EXPECT_FALSE(deck->IsUnlocked("Bow"));
  EXPECT_EQ(deck->Save.GetSelectedItemID(kRange), "");

  // One below the largest int, so a plain addition of 5 would be signed overflow, which C++ leaves
  // undefined.
  deck->GetSave("Bow")->SetAmount(2147483646);
  deck->CollectCards("Bow", 5);
  EXPECT_EQ(deck->GetSave("Bow")->Amount(), 2147483647);   // clamped, not wrapped
  EXPECT_EQ(deck->Save.GetSelectedItemID(kRange), "Bow");  // a ranged card is selected too

  eng::log::Capture log;
  // An unknown ID is ignored in silence: no message and no stray key in the store.
  deck->CollectCards("Gone", 5);
  EXPECT_FALSE(deck->IsUnlocked("Gone"));
  EXPECT_EQ(log.Count(Level::Warning) + log.Count(Level::Error), 0);
  EXPECT_FALSE(eng::Store().HasKey(Amount("Gone")));
}

TEST_F(DeckManagerTest, SelectingStoresTheIDAndRaisesTheEventOnce) {
  DeckManager* deck = Create();
  int changes = 0;
  eng::GameObject* listener = eng::CreateGameObject("Listener");
  // Subscribed after Create, so the starter selections made during loading are not counted.
  CardEvents::OnSelectionChanged.Subscribe(
      listener, [&] { ++changes; }, &changes);
  auto axe = *deck->GetCardInstance("Axe");
  EXPECT_FALSE(axe.IsSelected());
  axe.Select();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(axe.IsSelected());
  EXPECT_FALSE(deck->GetCardInstance("Sword")->IsSelected());
  EXPECT_EQ(eng::Store().GetString(Selected(kMelee)), "Axe");
  EXPECT_EQ(deck->GetSelectedCardOfType(kMelee)->ID, "Axe");
  EXPECT_EQ(deck->GetSelectedCardInstance(kMelee)->Config->ID, "Axe");
  // No weapon is a starter, so that slot is still empty and gives an empty optional; check it
  // before dereferencing.
  EXPECT_FALSE(deck->GetSelectedCardInstance(kWeapon).has_value());
}

TEST_F(DeckManagerTest, LookupsByIDAndByType) {
  DeckManager* deck = Create();
  std::vector<std::string> weapons;
  for (const DeckCardInstance& card : deck->GetAllInstancesOfType(kWeapon))
    weapons.push_back(card.Config->ID);
  EXPECT_EQ(weapons, (std::vector<std::string>{"Cannon", "Ballista"}));  // content order
  EXPECT_TRUE(deck->GetAllInstancesOfType("DeckCardSoldierConfig").empty());
  EXPECT_NE(deck->GetCardOfType<DeckCardWeaponConfig>("Cannon"), nullptr);
  // The ID exists but the card is of another type, which gives null just as an unknown ID does.
  EXPECT_EQ(deck->GetCardOfType<DeckCardMeleeConfig>("Cannon"), nullptr);
  EXPECT_FALSE(deck->GetCardInstance("Gone").has_value());
  EXPECT_EQ(deck->GetCardConfig("Gone"), nullptr);
  EXPECT_EQ(deck->GetSave("Gone"), nullptr);
  // Two views share one save.
  deck->GetCardInstance("Cannon")->AddCardsAmount(4);
  EXPECT_EQ(deck->GetCardInstance("Cannon")->Save->Amount(), 4);
}

TEST_F(DeckManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
  DeckManager* first = Create();
  DeckManager* second = Create("DeckManager2");
  // Lets a frame pass before counting, so that the duplicate's removal has taken effect. From here
  // on the second pointer must not be dereferenced.
  eng::Engine::Frame();
  EXPECT_EQ(DeckManager::Instance(), first);
  EXPECT_EQ(eng::FindObjectsOfType<DeckManager>().size(), 1u);
  (void)second;
}

TEST_F(DeckManagerTest, TheTesterCopiesReadTheFirstCardAndWriteEveryEnabledCard) {
  config->_configs.back()->Disabled = true;  // Ballista
  DeckManager* deck = Create();
  // Reads the first card in content order, Sword, with its 2 starter copies; it is not a sum or an
  // average.
  EXPECT_EQ(deck->GetAllCardShard(), 2);
  deck->SetAllCardShard(7);
  EXPECT_EQ(deck->GetAllCardShard(), 7);
  deck->SetAllCardShard(1007);
  for (const char* id : {"Sword", "Axe", "Bow", "Cannon"})
    EXPECT_EQ(eng::Store().GetInt(Amount(id)), 1007) << id;
  // Disabled before the manager woke, Ballista is skipped by the bulk write and never gains a key.
  EXPECT_FALSE(eng::Store().HasKey(Amount("Ballista")));
}

}  // namespace

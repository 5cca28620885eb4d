#include "chests/ChestsManager.h"

#include <algorithm>

#include "core/ChestEvents.h"
#include "core/CoinMath.h"
#include "core/DataManager.h"
#include "core/UIEvents.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/scene/World.h"

namespace {

constexpr std::int64_t kRewardedHour = eng::kTicksPerHour;

// The unlock length of a chest kind: its duration in minutes as whole seconds, truncated (in
// float, as the duration is authored); a negative duration is no wait at all.
std::int64_t UnlockLength(const ChestConfig* chest) {
  if (chest == nullptr) return 0;
  // Bounded so the cast stays defined: a hundred years is a wait nobody finishes anyway.
  const float seconds = std::clamp(chest->duration * 60.0f, 0.0f, 3.2e9f);
  return static_cast<std::int64_t>(seconds) * eng::kTicksPerSecond;
}

}  // namespace

void ChestsManager::Awake() {
  if (Instance() != this) {
    eng::Destroy(gameObject());
    return;
  }
  eng::DontDestroyOnLoad(gameObject());
  if (!Config) {
    eng::log::Error("ChestsManager: no chest content; there are no chests");
    Config = std::make_shared<ChestsGlobalConfig>();
  }
  Config->Load();
  Save = ChestsSave::Load(*Config);
  UIEvents::OnMysteryLoot.Subscribe(this, &ChestsManager::AddFreeChestAvailable);
  subscribed_ = true;
}

void ChestsManager::OnDestroySpecific() {
  if (subscribed_) UIEvents::OnMysteryLoot.Unsubscribe(this, &ChestsManager::AddFreeChestAvailable);
  subscribed_ = false;
}

void ChestsManager::Update() {
  const int unlock = Save.CurrentUnlock();
  if (unlock == -1 || TimeBeforeUnlockIsReady() > 0) return;
  Save.SetChestUnlocked(unlock, true);
  Save.SetCurrentUnlock(-1);
}

int ChestsManager::Money() { return DataManager::Coins(); }
void ChestsManager::SetMoney(int value) { DataManager::SetCoins(value); }
void ChestsManager::AddMoney(int amount) {
  DataManager::SetCoins(std::max(0, CoinMath::ClampedSum(Money(), amount)));
}

const std::vector<std::string>& ChestsManager::GetChestCycle() const {
  // An empty tutorial cycle is skipped, as if the tutorial were over.
  if (Save.IsInTutorial() && !Config->ChestTutorialCycle.empty()) return Config->ChestTutorialCycle;
  return Config->ChestCycleIDs;
}

ChestsManager::Chest ChestsManager::GetConfigFromID(std::string_view ID) const {
  const auto found = Config->Configs.find(ID);
  if (found != Config->Configs.end()) return found->second;
  eng::log::Error(std::string("ChestsManager: no chest kind \"").append(ID).append("\""));
  return nullptr;
}

ChestsManager::Chest ChestsManager::GetNextChestConfig() const {
  const std::vector<std::string>& cycle = GetChestCycle();
  const int index = Save.CurrentCycleIdx();
  // An empty cycle (allowed content) hands out the default chest.
  if (index < 0 || index >= static_cast<int>(cycle.size())) return Config->DefaultChest();
  const auto found = Config->Configs.find(cycle[static_cast<std::size_t>(index)]);
  return found != Config->Configs.end() ? found->second : Config->DefaultChest();
}

ChestsManager::Chest ChestsManager::GetCollectedChest(int index) const {
  const std::string& id = Save.GetChestID(index);
  if (id.empty()) return nullptr;
  const auto found = Config->Configs.find(id);
  return found != Config->Configs.end() ? found->second : nullptr;
}

int ChestsManager::GetCollectedChestsCount() const {
  int count = 0;
  for (int i = 0; i < Save.SlotCount(); ++i)
    if (!Save.GetChestID(i).empty()) ++count;
  return count;
}

bool ChestsManager::CollectNewChest() {
  const Chest next = GetNextChestConfig();
  if (DataManager::FirstTimeReceivingChest()) {
    DataManager::SetFirstTimeReceivingChest(false);
    DataManager::SetShouldTriggerChestTutorial(true);
  }
  int slot = -1;
  for (int i = 0; i < Save.SlotCount() && slot < 0; ++i)
    if (Save.GetChestID(i).empty()) slot = i;
  if (slot < 0) return false;
  if (!next) {
    eng::log::Error("ChestsManager: no chest kind to hand out; no chest is collected");
    return false;
  }
  if (Save.IsInTutorial() && Config->ChestTutorialCycle.empty()) Save.SetIsInTutorial(false);
  Save.SetChestID(slot, next->ID);
  Save.SetChestUnlocked(slot, false);  // a flag left by an earlier chest in this slot must not carry over
  const int cycleIdx = Save.CurrentCycleIdx() + 1;
  if (cycleIdx >= static_cast<int>(GetChestCycle().size())) {
    Save.SetCurrentCycleIdx(0);
    if (Save.IsInTutorial()) Save.SetIsInTutorial(false);
  } else {
    Save.SetCurrentCycleIdx(cycleIdx);
  }
  ChestEvents::ShowOnChestLoot(slot);
  return true;
}

void ChestsManager::StartChestTimer(int index) {
  if (Save.CurrentUnlock() != -1) {
    eng::log::Error("another chest is unlocking");
    return;
  }
  // Only a locked chest can start: an empty slot would run a timer of no chest kind, a ready one
  // would lock again.
  if (!GetCollectedChest(index) || Save.IsChestReady(index)) {
    eng::log::Error("trying to unlock wrong index");
    return;
  }
  Save.SetCurrentUnlock(index);
  Save.SetUnlockStartDate(eng::WallClock().UtcNow());
  ChestEvents::ChestTimerStart(index);
}

std::int64_t ChestsManager::TimeBeforeUnlockIsReady() const {
  const int unlock = Save.CurrentUnlock();
  if (unlock == -1) return 0;
  const auto found = Config->Configs.find(Save.GetChestID(unlock));
  const ChestConfig* chest = found != Config->Configs.end() ? found->second.get() : nullptr;
  // UTC instants: a daylight-saving change or a change of zone moves no unlock. A clock set back
  // makes the wait longer, as the wall clock says.
  return UnlockLength(chest) - (eng::WallClock().UtcNow() - Save.UnlockStartDate());
}

std::int64_t ChestsManager::GetUnlockStartDate() const { return Save.UnlockStartDate(); }
void ChestsManager::SetUnlockStartDate(std::int64_t utcTicks) { Save.SetUnlockStartDate(utcTicks); }

void ChestsManager::OnRVTimerTaken() { Save.SetUnlockStartDate(Save.UnlockStartDate() - kRewardedHour); }

int ChestsManager::GetCurrentUnlockChestIndex() const { return Save.CurrentUnlock(); }

bool ChestsManager::IsReady(int index) const { return Save.IsChestReady(index); }

bool ChestsManager::TryToGetChestToOpen(Chest& chest, int& index) const {
  chest = nullptr;
  index = -1;
  if (Save.CurrentUnlock() != -1) return false;
  for (int i = 0; i < Save.SlotCount(); ++i) {
    Chest held = GetCollectedChest(i);
    if (held && !Save.IsChestReady(i)) {
      chest = std::move(held);
      index = i;
      return true;
    }
  }
  return false;
}

std::optional<ChestLoot> ChestsManager::OpenChestIndex(int index, int playerLevel) {
  if (!Save.IsChestReady(index)) {
    eng::log::Error("trying to open not ready chest");
    return std::nullopt;
  }
  const Chest kind = GetCollectedChest(index);
  if (!kind) {
    eng::log::Error("Getting a wrong chestID for opening");
    return std::nullopt;
  }
  ChestLoot loot = GenerateChest(kind, playerLevel);
  {
    eng::KeyValueStore::SaveHold hold(eng::Store());
    Save.SetChestUnlocked(index, false);
    Save.SetChestID(index, "");
    Grant(loot);
  }
  ChestEvents::ShowOnChestOpened();
  return loot;
}

ChestLoot ChestsManager::OpenChest(const std::shared_ptr<const ChestConfig>& config, int playerLevel) {
  ChestLoot loot = GenerateChest(config, playerLevel);
  {
    eng::KeyValueStore::SaveHold hold(eng::Store());
    Grant(loot);
  }
  ChestEvents::ShowOnChestOpened();
  return loot;
}

void ChestsManager::Grant(const ChestLoot& loot) {
  // Called under a SaveHold: the coins' own flushes wait, and this one Save takes the chest's
  // keys, the coins and the card copies into the store's file in one transaction.
  for (const ChestLoot::Loot& entry : loot.Loots)
    if (entry.Config) entry.Config->Collect(entry.Amount);
  eng::Store().Save();
}

int ChestsManager::GetFreeChestCount() const { return Save.FreeChestCount(); }

void ChestsManager::AddFreeChestAvailable(const std::function<void()>&) {
  if (Save.FreeChestCount() < ChestsSave::kMaxFreeChests) Save.SetFreeChestCount(Save.FreeChestCount() + 1);
}

std::optional<ChestLoot> ChestsManager::OpenFreeChest(int playerLevel) {
  if (Save.FreeChestCount() <= 0) {
    eng::log::Error("ChestsManager: no free chest left to open");
    return std::nullopt;
  }
  if (!Config->FreeChest()) {
    eng::log::Error("ChestsManager: no free chest kind; nothing is opened");
    return std::nullopt;
  }
  ChestLoot loot = GenerateChest(Config->FreeChest(), playerLevel);
  {
    eng::KeyValueStore::SaveHold hold(eng::Store());
    Save.SetFreeChestCount(Save.FreeChestCount() - 1);
    Grant(loot);
  }
  ChestEvents::ShowOnChestOpened();
  return loot;
}

/*
 * Binds editor entries and buttons to coins, experience, card copies, chests and waves. Start
 * registers the callbacks with this object as owner, and OnDestroySpecific removes them by that
 * owner, because they capture this object. Coins go through static calls; the other actions look
 * up their manager on each use, so without it a read gives 0 and a write does nothing. A +1000
 * button reads, adds with a clamped sum and calls the same setter as a typed value.
 */
#include "debug/CheatManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "cards/DeckManager.h"
#include "chests/ChestsManager.h"
#include "core/CardEvents.h"
#include "core/ChestEvents.h"
#include "core/CoinMath.h"
#include "core/DataManager.h"
#include "core/TimeSpanExtension.h"
#include "core/UIManager.h"
#include "levels/LevelPatternGenerator.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/debug/Editor.h"
#include "platform/scene/World.h"
#include "progression/XPManager.h"

namespace {

// Lets totals be summed in 64 bits and narrowed to int once, at the end.
int Clamped(std::int64_t value) { return CoinMath::ClampedSum(0, value); }

}  // namespace

void CheatManager::Awake() {
  if (Instance() != this) {
    eng::Destroy(gameObject());
    // Leaving here keeps the duplicate from being marked to outlive its scene.
    return;
  }
  eng::DontDestroyOnLoad(gameObject());
}

void CheatManager::Start() {
  namespace ed = eng::editor;
  ed::AddEntry(
      "Coins", [] { return DataManager::Coins(); }, [this](int v) { SetValue(v); }, {}, this);
  // Three buttons share the label "+1000"; the group argument is what tells them apart.
  ed::AddButton(
      "+1000", [this] { SetValue(CoinMath::ClampedSum(DataManager::Coins(), 1000)); }, "Coins", this);
  ed::AddEntry(
      "XP", [this] { return GetTotalXP(); }, [this](int xp) { SetTotalXP(xp); }, {}, this);
  ed::AddButton(
      "+1000", [this] { SetTotalXP(CoinMath::ClampedSum(GetTotalXP(), 1000)); }, "XP", this);
  ed::AddEntry(
      "CARDS", [this] { return GetAllCardShard(); }, [this](int v) { SetAllCardShard(v); }, {}, this);
  ed::AddButton(
      "+1000", [this] { SetAllCardShard(CoinMath::ClampedSum(GetAllCardShard(), 1000)); }, "CARDS", this);
  ed::AddButton(
      "ADD CHEST", [this] { AddChest(); }, {}, this);
  ed::AddButton(
      "10s CHEST", [this] { SetChest10sec(); }, {}, this);
  ed::AddButton(
      "KILL WAVE", [this] { KillWave(); }, {}, this);
  ed::AddButton(
      "UNLOCK", [this] { UnlockNextChest(); }, "Chests", this);
  ed::AddButton(
      "OPEN", [this] { OpenReadyChest(); }, "Chests", this);
}

void CheatManager::OnDestroySpecific() { eng::editor::RemoveOwnedBy(this); }

void CheatManager::AddChest() {
  if (ChestsManager* chests = ChestsManager::Instance()) chests->CollectNewChest();
}

void CheatManager::KillWave() {
  if (LevelPatternGenerator* generator = LevelPatternGenerator::Instance()) generator->ClearWave();
}

void CheatManager::SetChest10sec() {
  ChestsManager* chests = ChestsManager::Instance();
  if (!chests) return;
  const std::int64_t start = chests->GetUnlockStartDate();
  const std::int64_t remaining = chests->TimeBeforeUnlockIsReady();
  // Shifts the start by the difference between 10 s and the time left, in ticks. With 60 s left
  // the start moves 50 s earlier; with 4 s left it moves 6 s later.
  const std::int64_t moved = start + (10 * eng::kTicksPerSecond - remaining);
  eng::log::Error(std::string("start = ").append(eng::FormatIso8601(start)));
  eng::log::Error(std::string("next = ").append(TimeSpanExtension::ToTimerString(remaining)));
  eng::log::Error(std::string("total = ").append(eng::FormatIso8601(moved)));
  chests->SetUnlockStartDate(moved);
  // Reads the date back from the manager, so the log shows what was stored and not just what was
  // requested.
  eng::log::Error(std::string("again = ").append(eng::FormatIso8601(chests->GetUnlockStartDate())));
}

int CheatManager::GetAllCardShard() {
  const DeckManager* deck = DeckManager::Instance();
  return deck ? deck->GetAllCardShard() : 0;
}

void CheatManager::SetAllCardShard(int value) {
  if (DeckManager* deck = DeckManager::Instance()) deck->SetAllCardShard(value);
}

int CheatManager::GetCardShard(const std::string& ID) {
  const DeckManager* deck = DeckManager::Instance();
  // A missing deck and a null save both read as 0 copies.
  const auto save = deck ? deck->GetSave(ID) : nullptr;
  return save ? save->Amount() : 0;
}

void CheatManager::SetCardShard(const std::string& ID, int value) {
  const DeckManager* deck = DeckManager::Instance();
  if (const auto save = deck ? deck->GetSave(ID) : nullptr) save->SetAmount(value);
}

void CheatManager::AddCardToCurrencies(const std::string& id) {
  // The callbacks outlive this call, so they hold their own copy of the id, not the reference.
  eng::editor::AddEntry(
      id, [this, id] { return GetCardShard(id); }, [this, id](int v) { SetCardShard(id, v); }, {}, this);
  eng::editor::AddButton(
      "+1000", [this, id] { SetCardShard(id, CoinMath::ClampedSum(GetCardShard(id), 1000)); }, id, this);
}

void CheatManager::SetValue(int v) {
  DataManager::SetCoins(v);
  if (UIManager* ui = UIManager::Instance()) ui->ForceUpdateCoins();
}

int CheatManager::GetTotalXP() {
  const XPManager* xp = XPManager::Instance();
  if (!xp) return 0;
  // Only the thresholds that exist: a stored level beyond them counts them all.
  const auto& thresholds = xp->Config.XPForNextLevel;
  const int below = std::clamp(xp->CurrentLevel(), 0, static_cast<int>(thresholds.size()));
  // With thresholds 100 and 200, level 2 and 30 experience, the total is 30 + 100 + 200 = 330. A
  // stored level of 5 gives the same total, and a negative level adds no threshold.
  std::int64_t total = xp->CurrentXp();
  for (int level = 0; level < below; ++level) total += thresholds[static_cast<std::size_t>(level)];
  return Clamped(total);
}

void CheatManager::SetTotalXP(int xp) {
  XPManager* manager = XPManager::Instance();
  if (!manager) return;
  const auto& thresholds = manager->Config.XPForNextLevel;
  // Negative input counts as 0, which stores level 0 with no experience.
  std::int64_t rest = std::max(0, xp);
  int level = 0;
  // Undoes the sum of GetTotalXP: with thresholds 100 and 200, 330 leaves 230, then 30, at level
  // 2. Exactly 100 gives level 1 with 0 left. Past the last threshold the surplus stays in the
  // rest.
  while (level < static_cast<int>(thresholds.size()) && rest >= thresholds[static_cast<std::size_t>(level)]) {
    rest -= thresholds[static_cast<std::size_t>(level)];
    ++level;
  }
  manager->Save.SetLevel(level);
  manager->Save.SetAmount(Clamped(rest));
  // Raised after both values are stored, so listeners never see the new level with the old
  // experience.
  CardEvents::ShowOnXPChanged(0);
}

void CheatManager::UnlockNextChest() {
  ChestsManager* chests = ChestsManager::Instance();
  if (!chests) return;
  ChestsManager::Chest chest;
  int index = -1;
  // The index is used only when the call reports a chest; the chest it fills in is not needed
  // here.
  if (chests->TryToGetChestToOpen(chest, index)) chests->StartChestTimer(index);
}

void CheatManager::OpenReadyChest() {
  ChestsManager* chests = ChestsManager::Instance();
  if (!chests) return;
  const XPManager* xp = XPManager::Instance();
  const int level = xp ? xp->CurrentLevel() : 0;
  // A null Config ends the loop at once and leads to the warning below.
  for (int index = 0; chests->Config && index < chests->Config->MaxChests; ++index) {
    if (!chests->IsReady(index) || !chests->GetCollectedChest(index)) continue;
    if (auto loot = chests->OpenChestIndex(index, level)) ChestEvents::ShowOnChestOpening(&*loot);
    // Stops at the first ready slot even when opening it gave no loot, so one press tries one
    // chest at most.
    return;
  }
  eng::log::Warning("CheatManager: no ready chest to open");
}

#pragma once
// The player's chests for the whole run: the slots, the one unlock that runs against the wall
// clock, the free chests and the opening of a chest (loot generation and its grant). It is the
// only writer of the chest keys (chests/ChestsSave.h). One manager lives from its creation in
// the start-up scene to the end of the run; a second one destroys its object.
//
// Times are ticks of 100 ns (eng::kTicksPerSecond); dates are UTC instants.
//
// Opening is all or nothing: the loot is generated first, then the slot is cleared, every entry
// collected, and the store flushed once (eng::KeyValueStore::SaveHold keeps the coins' own flushes
// back meanwhile), so a killed process keeps either the chest or the loot, never part of both.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chests/ChestConfig.h"
#include "chests/ChestLoot.h"
#include "chests/ChestsGlobalConfig.h"
#include "chests/ChestsSave.h"
#include "core/SingletonMB.h"

class ChestsManager : public SingletonMB<ChestsManager> {
 public:
  using Chest = std::shared_ptr<ChestConfig>;

  std::shared_ptr<ChestsGlobalConfig> Config;  // the chest content; set before the object wakes
  ChestsSave Save;

  // Instance() (from SingletonMB): the live manager, nullptr while there is none.

  void Awake() override;
  // The ready check: a running unlock whose time is up marks its slot ready.
  void Update() override;

  // The player's coins (DataManager::Coins).
  static int Money();
  static void SetMoney(int value);
  // Coins plus `amount`, never below 0.
  static void AddMoney(int amount);

  // The active cycle: the tutorial cycle while it lasts, then the main one.
  const std::vector<std::string>& GetChestCycle() const;
  // The chest kind with that ID; nullptr (logged) when there is none.
  Chest GetConfigFromID(std::string_view ID) const;
  // The kind of the next chest to be won.
  Chest GetNextChestConfig() const;
  // The kind in slot `index`; nullptr for an empty slot or an index outside the slots.
  Chest GetCollectedChest(int index) const;
  int GetCollectedChestsCount() const;

  // Puts the next chest of the cycle into the lowest empty slot and raises
  // ChestEvents::ShowOnChestLoot(slot); false (nothing kept) when every slot is full.
  bool CollectNewChest();
  // Starts unlocking the locked chest in slot `index` and raises ChestEvents::ChestTimerStart.
  // Logs "another chest is unlocking" while one runs, "trying to unlock wrong index" for an
  // index outside the slots, an empty slot or a ready one, and then does nothing.
  void StartChestTimer(int index);
  // Remaining time of the running unlock in ticks, negative once it is over; 0 when none runs.
  std::int64_t TimeBeforeUnlockIsReady() const;
  // Start of the running unlock (UTC ticks); meaningful while GetCurrentUnlockChestIndex() >= 0.
  std::int64_t GetUnlockStartDate() const;
  // Moves the stored start of the unlock (the tester's "10s CHEST", the rewarded hour).
  void SetUnlockStartDate(std::int64_t utcTicks);
  // Takes one hour off the running unlock.
  void OnRVTimerTaken();
  // The slot unlocking now, -1 when none.
  int GetCurrentUnlockChestIndex() const;
  bool IsReady(int index) const;
  // With no unlock running: the lowest slot holding a chest that is not ready (true); otherwise
  // false, with chest = nullptr and index = -1.
  bool TryToGetChestToOpen(Chest& chest, int& index) const;

  // Opens the ready chest in slot `index` at the castle level `playerLevel`: its loot is granted
  // and the slot emptied. Nothing (logged) for a slot that is not ready or names no chest kind.
  std::optional<ChestLoot> OpenChestIndex(int index, int playerLevel);
  // Generates a chest of kind `config`, collects every entry in order, flushes the store once,
  // then raises ChestEvents::ShowOnChestOpened. A null kind gives empty loot (logged).
  ChestLoot OpenChest(const std::shared_ptr<const ChestConfig>& config, int playerLevel);
  // The loot of one chest of kind `config` at `level`; changes no saved state.
  ChestLoot GenerateChest(const std::shared_ptr<const ChestConfig>& config, int level) const;

  // Free chests: up to 3, refilled at local midnight when the state loads.
  int GetFreeChestCount() const;
  // One more free chest, at most 3: the handler of UIEvents::OnMysteryLoot. Its argument is
  // ignored (the mystery reward's own handler calls it when the reward closes).
  void AddFreeChestAvailable(const std::function<void()>& a = {});
  // Takes one free chest and opens the free chest kind at `playerLevel`, in one flush; nothing
  // (logged) when none is left.
  std::optional<ChestLoot> OpenFreeChest(int playerLevel);

 protected:
  void OnDestroySpecific() override;

 private:
  // Collects every entry in order and asks for the one Save of the opening (under a SaveHold).
  static void Grant(const ChestLoot& loot);

  bool subscribed_ = false;
};

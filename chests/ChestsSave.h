#pragma once
// The chest slots' saved state. Every setter writes its key to the store at once and never
// flushes it: the coins' flush (or the one flush of an opening) takes the chest keys along.
//
//   key                                  kind                          missing
//   "ZQ_ChestSave_Unlock_Index"          int, slot unlocking           -1 (none)
//   "ZQ_ChestSave_Date"                  date text, unlock start       now (in memory)
//   "ZQ_FreeChest_Date"                  date text, next refill        refill now
//   "ZQ_FreeChest_Count"                 int, free chests 0..3         2
//   "ZQ_ChestSave_Looted"                int, read only                0
//   "ZQ_ChestSave_Cycle_Index"           int, next chest in the cycle  0
//   "ZQ_ChestSave_Amount"                int, 1: tutorial cycle        1
//   "ZQ_ChestSave_Chest_ID_<n>"          text, chest kind of slot n    "" (empty)
//   "ZQ_ChestSave_Chest_Unlocked_<n>"    int, 1: slot n ready          0
//
// Dates are held as UTC instants (ticks of 100 ns since 0001-01-01) and stored as date texts
// (core/DateText.h), so an unlock measures real elapsed time across daylight-saving changes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ChestsGlobalConfig;

class ChestsSave {
 public:
  static constexpr const char* UNLOCK_IDX_SAVE = "ZQ_ChestSave_Unlock_Index";
  static constexpr const char* DATE_SAVE = "ZQ_ChestSave_Date";
  static constexpr const char* FREE_CHEST_SAVE = "ZQ_FreeChest_Date";
  static constexpr const char* FREE_CHEST_COUNT_SAVE = "ZQ_FreeChest_Count";
  static constexpr const char* LOOTED_SAVE = "ZQ_ChestSave_Looted";
  static constexpr const char* CYCLE_INDEX_SAVE = "ZQ_ChestSave_Cycle_Index";
  static constexpr const char* TUTORIAL_SAVE = "ZQ_ChestSave_Amount";
  static constexpr const char* CHESTS_ID_SAVE = "ZQ_ChestSave_Chest_ID_";
  static constexpr const char* CHESTS_UNLOCKED_SAVE = "ZQ_ChestSave_Chest_Unlocked_";

  static constexpr int kMaxFreeChests = 3;

  // Builds the state from the store, repairing what no longer fits the content (see the source).
  static ChestsSave Load(const ChestsGlobalConfig& config);

  int CurrentUnlock() const { return _currentUnlock; }
  void SetCurrentUnlock(int value);
  std::int64_t UnlockStartDate() const { return _unlockStartDate; }  // UTC ticks
  void SetUnlockStartDate(std::int64_t utcTicks);
  std::int64_t FreeChestDate() const { return _freeChestDate; }  // UTC ticks
  void SetFreeChestDate(std::int64_t utcTicks);
  int FreeChestCount() const { return _freeChestCount; }
  void SetFreeChestCount(int value);
  int LastChestLootedIdx() const { return _lastChestLootedIdx; }
  void SetLastChestLootedIdx(int value);
  int CurrentCycleIdx() const { return _currentCycleIdx; }
  void SetCurrentCycleIdx(int value);
  bool IsInTutorial() const { return _isInTutorial; }
  void SetIsInTutorial(bool value);

  int SlotCount() const { return static_cast<int>(_chestIDs.size()); }
  // The slot's chest kind ID ("" for an empty slot, or for an index outside the slots).
  const std::string& GetChestID(int index) const;
  // Change one slot and store it; an index outside the slots is ignored.
  void SetChestID(int index, std::string_view value);
  void SetChestUnlocked(int index, bool value);
  // The slot's ready flag; false outside the slots.
  bool IsChestReady(int index) const;

 private:
  bool InSlots(int index) const { return index >= 0 && index < SlotCount(); }

  int _currentUnlock = -1;
  std::int64_t _unlockStartDate = 0;
  std::int64_t _freeChestDate = 0;
  int _freeChestCount = 2;
  int _lastChestLootedIdx = 0;
  int _currentCycleIdx = 0;
  bool _isInTutorial = true;
  std::vector<std::string> _chestIDs;
  std::vector<bool> _chestUnlocks;
};

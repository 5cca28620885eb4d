#include "chests/ChestsSave.h"

#include <optional>

#include "chests/ChestsGlobalConfig.h"
#include "core/DateText.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"

namespace {

std::string SlotKey(const char* prefix, int index) {
  return std::string(prefix).append(std::to_string(index));
}

// The date under `key`; nullopt when it is missing or unreadable (logged when unreadable).
std::optional<std::int64_t> ReadDate(const char* key) {
  if (!eng::Store().HasKey(key)) return std::nullopt;
  const std::string text = eng::Store().GetString(key);
  std::optional<std::int64_t> date = DateText::FromText(text);
  if (!date)
    eng::log::Warning(std::string("Chests: the date under ")
                          .append(key)
                          .append(" is unreadable: \"")
                          .append(text)
                          .append("\"; it counts as missing"));
  return date;
}

void WriteDate(const char* key, std::int64_t utcTicks) {
  eng::Store().SetString(key, DateText::ToText(utcTicks));
}

// The UTC instant of the local midnight that starts the day after the local day of `utcNow`.
// A midnight skipped by a spring-forward gap is the first instant after the gap; a midnight
// repeated by an autumn overlap is its first occurrence (eng::Clock::ToUniversal's rules).
std::int64_t NextLocalMidnight(std::int64_t utcNow) {
  const eng::Clock& clock = eng::WallClock();
  const std::int64_t local = clock.ToLocal(utcNow);
  const std::int64_t day = local - local % eng::kTicksPerDay;  // local ticks are never negative here
  return clock.ToUniversal(day + eng::kTicksPerDay);
}

}  // namespace

ChestsSave ChestsSave::Load(const ChestsGlobalConfig& config) {
  eng::KeyValueStore& store = eng::Store();
  const std::int64_t now = eng::WallClock().UtcNow();
  const int max = config.MaxChests > 0 ? config.MaxChests : 0;
  ChestsSave save;

  save._isInTutorial = store.GetInt(TUTORIAL_SAVE, 1) == 1;
  // An empty tutorial cycle is skipped: the main cycle is the active one (the manager does the same).
  const bool tutorial = save._isInTutorial && !config.ChestTutorialCycle.empty();
  const auto& cycle = tutorial ? config.ChestTutorialCycle : config.ChestCycleIDs;
  save._currentCycleIdx = store.GetInt(CYCLE_INDEX_SAVE, 0);
  if (save._currentCycleIdx < 0 || save._currentCycleIdx >= static_cast<int>(cycle.size()))
    save.SetCurrentCycleIdx(0);
  save._lastChestLootedIdx = store.GetInt(LOOTED_SAVE, 0);
  save._unlockStartDate = ReadDate(DATE_SAVE).value_or(now);

  // Repairs are written through: a stale ready flag or unlock index left in the store would
  // otherwise come back for the next chest put into that slot after a restart.
  save._chestIDs.assign(static_cast<std::size_t>(max), std::string());
  save._chestUnlocks.assign(static_cast<std::size_t>(max), false);
  for (int i = 0; i < max; ++i) {
    const std::string key = SlotKey(CHESTS_ID_SAVE, i);
    std::string id = store.GetString(key);
    if (!id.empty() && !config.Configs.contains(id)) {
      eng::log::Warning(std::string("Chests: slot ")
                            .append(std::to_string(i))
                            .append(" holds unknown chest \"")
                            .append(id)
                            .append("\"; the slot is emptied"));
      id.clear();
      store.SetString(key, "");
    }
    save._chestIDs[static_cast<std::size_t>(i)] = id;
  }
  for (int i = 0; i < max; ++i) {
    const std::string key = SlotKey(CHESTS_UNLOCKED_SAVE, i);
    const bool stored = store.GetInt(key, 0) == 1;
    const bool empty = save._chestIDs[static_cast<std::size_t>(i)].empty();
    save._chestUnlocks[static_cast<std::size_t>(i)] = stored && !empty;
    if (stored && empty) store.SetInt(key, 0);
  }
  save._currentUnlock = store.GetInt(UNLOCK_IDX_SAVE, -1);
  const int unlock = save._currentUnlock;
  // Any negative index but -1 would name no slot at all; it reads as none running too.
  if (unlock != -1 &&
      (unlock < 0 || unlock >= max || save._chestIDs[static_cast<std::size_t>(unlock)].empty())) {
    save.SetCurrentUnlock(-1);
  }

  // The refilled count is stored with the new date, so a restart keeps the refill.
  save._freeChestCount = store.GetInt(FREE_CHEST_COUNT_SAVE, 2);
  const std::optional<std::int64_t> refill = ReadDate(FREE_CHEST_SAVE);
  if (refill && *refill > now) {
    save._freeChestDate = *refill;
  } else {
    save.SetFreeChestCount(kMaxFreeChests);
    save.SetFreeChestDate(NextLocalMidnight(now));
  }
  return save;
}

void ChestsSave::SetCurrentUnlock(int value) {
  _currentUnlock = value;
  eng::Store().SetInt(UNLOCK_IDX_SAVE, value);
}

void ChestsSave::SetUnlockStartDate(std::int64_t utcTicks) {
  _unlockStartDate = utcTicks;
  WriteDate(DATE_SAVE, utcTicks);
}

void ChestsSave::SetFreeChestDate(std::int64_t utcTicks) {
  _freeChestDate = utcTicks;
  WriteDate(FREE_CHEST_SAVE, utcTicks);
}

void ChestsSave::SetFreeChestCount(int value) {
  _freeChestCount = value;
  eng::Store().SetInt(FREE_CHEST_COUNT_SAVE, value);
}

void ChestsSave::SetLastChestLootedIdx(int value) {
  _lastChestLootedIdx = value;
  eng::Store().SetInt(LOOTED_SAVE, value);
}

void ChestsSave::SetCurrentCycleIdx(int value) {
  _currentCycleIdx = value;
  eng::Store().SetInt(CYCLE_INDEX_SAVE, value);
}

void ChestsSave::SetIsInTutorial(bool value) {
  _isInTutorial = value;
  eng::Store().SetInt(TUTORIAL_SAVE, value ? 1 : 0);
}

const std::string& ChestsSave::GetChestID(int index) const {
  static const std::string kNone;
  return InSlots(index) ? _chestIDs[static_cast<std::size_t>(index)] : kNone;
}

void ChestsSave::SetChestID(int index, std::string_view value) {
  if (!InSlots(index)) return;
  _chestIDs[static_cast<std::size_t>(index)] = std::string(value);
  eng::Store().SetString(SlotKey(CHESTS_ID_SAVE, index), value);
}

void ChestsSave::SetChestUnlocked(int index, bool value) {
  if (!InSlots(index)) return;
  _chestUnlocks[static_cast<std::size_t>(index)] = value;
  eng::Store().SetInt(SlotKey(CHESTS_UNLOCKED_SAVE, index), value ? 1 : 0);
}

bool ChestsSave::IsChestReady(int index) const {
  return InSlots(index) && _chestUnlocks[static_cast<std::size_t>(index)];
}

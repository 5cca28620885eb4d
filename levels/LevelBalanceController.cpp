/*
 * Looks up difficulty figures by level in two lists, each replaced whole by a non-empty remote
 * list. Awake registers the handlers that fetch, check and sort those lists; the const lookups
 * then scan them and take the first match. GetModifier compares against the saved level itself,
 * while the other two lookups are given a level number.
 */
#include "levels/LevelBalanceController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/services/Pallimor.h"

namespace {
// The addresses of these two, not their values, tell this object's two subscriptions apart.
const char kBalanceKey = 0;
const char kNerfKey = 0;
}  // namespace

std::vector<LevelBalanceConfig> LevelBalanceController::BuiltInBalance() {
  return {{85, 0.25f}, {10, 2.0f}, {20, 1.5f}, {30, 1.2f}, {40, 0.85f}, {60, 0.5f}};
}

void LevelBalanceController::Awake() {
  eng::Pallimor::SubscribeOnInitFinishedEvent(
      this, [this] { ApplyRemoteBalance(); }, &kBalanceKey);
  eng::Pallimor::SubscribeOnInitFinishedEvent(
      this,
      [this] {
        // Run again here so that this handler leaves both lists up to date by itself.
        ApplyRemoteBalance();
        ApplyRemoteNerfs();
      },
      &kNerfKey);
}

// The handlers capture this, so they must not outlive the object.
void LevelBalanceController::OnDestroySpecific() {
  eng::Pallimor::UnSubscribeOnInitFinishedEvent(this, &kBalanceKey);
  eng::Pallimor::UnSubscribeOnInitFinishedEvent(this, &kNerfKey);
}

void LevelBalanceController::ApplyRemoteBalance() {
  std::vector<LevelBalanceConfig> remote = eng::Pallimor::GetItemsOrDefaults<LevelBalanceConfig>();
  // A divisor of 0 or below, or not finite, would make the bonus health infinite (and its
  // conversion to an integer undefined): such an entry is dropped.
  std::size_t index = 0;
  std::erase_if(remote, [&index](const LevelBalanceConfig& entry) {
    const std::size_t at = index++;
    if (std::isfinite(entry.Division) && entry.Division > 0.0f) return false;
    eng::log::Warning("Remote record LevelBalanceConfig[" + std::to_string(at) + "]: Division " +
                      std::to_string(entry.Division) + " is not above 0; the entry is dropped");
    return true;
  });
  // An empty result, also when each entry was dropped, keeps the list already held.
  if (!remote.empty()) _balanceConfigs = std::move(remote);
  // GetModifier needs ascending cut-offs, as it stops at the first one above the level.
  std::stable_sort(_balanceConfigs.begin(), _balanceConfigs.end(),
                   [](const auto& a, const auto& b) { return a.LevelCutOff < b.LevelCutOff; });
}

void LevelBalanceController::ApplyRemoteNerfs() {
  std::vector<LevelNerfConfig> remote = eng::Pallimor::GetItemsOrDefaults<LevelNerfConfig>();
  // Bad multipliers are reported but kept, since the entry may still carry a replacement;
  // ModifyDifficulty reads them as 1.
  for (std::size_t i = 0; i < remote.size(); ++i) {
    const float multiplier = remote[i].DifficultyMultiplier;
    if (std::isfinite(multiplier) && multiplier >= 0.0f) continue;
    eng::log::Warning("Remote record LevelNerfConfig[" + std::to_string(i) + "]: DifficultyMultiplier " +
                      std::to_string(multiplier) + " is below 0; health is left unchanged");
  }
  if (!remote.empty()) _nerfedLevels = std::move(remote);
  std::stable_sort(_nerfedLevels.begin(), _nerfedLevels.end(),
                   [](const auto& a, const auto& b) { return a.Level < b.Level; });
}

float LevelBalanceController::GetModifier() const {
  if (_balanceConfigs.empty()) return 1.0f;  // cannot happen: only non-empty lists replace it
  const int level = DataManager::CurrentLevel();
  // With the sorted built-in list, level 10 passes cut-off 10 and gets 1.5 from cut-off 20; level
  // 90 passes them all and gets 0.25.
  for (const LevelBalanceConfig& config : _balanceConfigs)
    if (config.LevelCutOff > level) return config.Division;
  return _balanceConfigs.back().Division;
}

float LevelBalanceController::ModifyDifficulty(int level) const {
  for (const LevelNerfConfig& nerf : _nerfedLevels) {
    if (nerf.Level != level) continue;
    // 0 means no change; a negative multiplier would give negative health, so it counts as 0.
    const float multiplier = nerf.DifficultyMultiplier;
    return std::isfinite(multiplier) && multiplier > 0.0f ? multiplier : 1.0f;
  }
  return 1.0f;
}

bool LevelBalanceController::ShouldReplace(int level, int& replacementLevel) const {
  for (const LevelNerfConfig& nerf : _nerfedLevels) {
    if (nerf.Level != level) continue;
    // The first entry for the level decides; a later duplicate that does replace is not looked at.
    if (!nerf.Replace) break;
    replacementLevel = nerf.ReplacementLevel;
    return true;
  }
  replacementLevel = level;
  return false;
}

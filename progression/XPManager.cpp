/*
 * Turns experience into castle levels, one threshold at a time. Awake loads the save and the run's
 * thresholds, then installs two hooks through which other systems read the level and add
 * experience. AddXP does the work: it stores the new amount, announces it, and on a level-up pays
 * the threshold, raises the level and updates the live castle.
 */
#include "progression/XPManager.h"

#include <algorithm>
#include <string>

#include "battle/CastleContoller.h"
#include "cards/DeckManager.h"
#include "core/AnalyticsHelper.h"
#include "core/BattleHooks.h"
#include "core/CardEvents.h"
#include "core/CoinMath.h"
#include "platform/scene/World.h"
#include "progression/UpgradeShop.h"

namespace {

struct LevelHook {
  int operator()() const {
    const XPManager* manager = XPManager::Instance();
    return manager ? manager->CurrentLevel() : 0;
  }
};

struct XPHook {
  void operator()(int xp) const {
    if (XPManager* manager = XPManager::Instance()) manager->AddXP(xp);
  }
};

}  // namespace

void XPManager::Awake() {
  if (Instance() != this) {
    eng::Destroy(gameObject());
    return;
  }
  eng::DontDestroyOnLoad(gameObject());
  Save = XPSave::Load();
  Config.Load();
  BattleHooks::castleLevel = LevelHook{};
  DeckManager::AddXP = XPHook{};
}

// Each hook is emptied only if it still holds this file's functor type.
void XPManager::OnDestroySpecific() {
  // The hooks find the manager through Instance(); only the last manager empties them.
  if (Instance() && Instance() != this) return;
  if (BattleHooks::castleLevel.target<LevelHook>()) BattleHooks::castleLevel = nullptr;
  if (DeckManager::AddXP.target<XPHook>()) DeckManager::AddXP = nullptr;
}

int XPManager::TotalXPForNextLevel() const {
  if (IsMaxLevel()) return 0;
  return Config.XPForNextLevel[static_cast<std::size_t>(std::max(0, Save.Level()))];
}

int XPManager::XPMissingForNextLevel() const {
  if (IsMaxLevel()) return 0;
  // The subtraction is done in 64 bits, so no stored amount can overflow it.
  return std::max(0, CoinMath::ClampedSum(TotalXPForNextLevel(), -static_cast<std::int64_t>(Save.Amount())));
}

// With thresholds 50 and 100, level 0 and 40 experience, adding 30 gives 70, then level 1 with 20
// left. A larger surplus waits for the next call. At the maximum level experience still
// accumulates.
void XPManager::AddXP(int amount) {
  Save.SetAmount(std::max(0, CoinMath::ClampedSum(Save.Amount(), amount)));
  CardEvents::ShowOnXPChanged(amount);
  if (!CanLevelUp()) return;
  // The threshold is paid before SetLevel, because TotalXPForNextLevel reads the present level;
  // the other order would charge the next level's threshold.
  Save.SetAmount(
      std::max(0, CoinMath::ClampedSum(Save.Amount(), -static_cast<std::int64_t>(TotalXPForNextLevel()))));
  const int level = Save.Level() + 1;
  Save.SetLevel(level);
  // The live castle takes the new level's health at once, even in the middle of a battle.
  if (CastleContoller* castle = CastleContoller::Instance())
    if (const UpgradeShop* shop = UpgradeShop::Instance())
      castle->castleHealth = shop->CastleHealthAtLevel(level);
  CardEvents::ShowOnLevelUp();
  AnalyticsHelper::TrackCustomEvent(std::string("LevelUp_").append(std::to_string(level)), {});
}

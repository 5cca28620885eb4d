/*
 * Lets the battle core call objects from higher layers through replaceable function hooks. Each
 * static call tests its hook first, then either forwards to it or falls back to doing nothing, an
 * empty result or a default value. The reset hook empties them all, so the fallbacks apply again
 * until new objects fill them.
 */
#include "core/BattleHooks.h"

#include "platform/base/Reset.h"

namespace {
// A hook added to the header must be added here too, or it would outlive a world reset and still
// call into objects of the old world.
eng::ResetHook g_reset{[] {
  BattleHooks::showCard = nullptr;
  BattleHooks::defenceCardIds = nullptr;
  BattleHooks::isOnBoarding = nullptr;
  BattleHooks::waveIsOnBoarding = nullptr;
  BattleHooks::turret = nullptr;
  BattleHooks::startWeapon = nullptr;
  BattleHooks::setWeaponControl = nullptr;
  BattleHooks::storeWeaponRotation = nullptr;
  BattleHooks::resetCastle = nullptr;
  BattleHooks::dragonIsFlying = nullptr;
  BattleHooks::castleHealth = nullptr;
  BattleHooks::fireRate = nullptr;
  BattleHooks::weaponDamage = nullptr;
  BattleHooks::overrideUpgradeValues = nullptr;
  BattleHooks::upgradeIndex = nullptr;
  BattleHooks::castleLevel = nullptr;
  BattleHooks::activateCastleCamera = nullptr;
  BattleHooks::deactivateCardCameras = nullptr;
}};
}  // namespace

void BattleHooks::ShowCard(const std::function<void()>& onFinished) {
  // The callback is passed on even when it is empty, so the hook has to cope with that. Without a
  // hook it runs before this call returns.
  if (showCard) {
    showCard(onFinished);
  } else if (onFinished) {
    onFinished();  // an empty offer: nothing to choose, the battle goes on
  }
}

std::vector<int> BattleHooks::DefenceCardIds() {
  return defenceCardIds ? defenceCardIds() : std::vector<int>{};
}
// The left side guards the right: calling an empty std::function throws std::bad_function_call.
bool BattleHooks::IsOnBoarding() { return isOnBoarding && isOnBoarding(); }
bool BattleHooks::WaveIsOnBoarding() { return waveIsOnBoarding && waveIsOnBoarding(); }
eng::GameObject* BattleHooks::Turret() { return turret ? turret() : nullptr; }

void BattleHooks::StartWeapon() {
  if (startWeapon) startWeapon();
}
void BattleHooks::SetWeaponControl(bool on) {
  if (setWeaponControl) setWeaponControl(on);
}
void BattleHooks::StoreWeaponRotation() {
  if (storeWeaponRotation) storeWeaponRotation();
}
void BattleHooks::ResetCastle() {
  if (resetCastle) resetCastle();
}
void BattleHooks::OverrideUpgradeValues() {
  if (overrideUpgradeValues) overrideUpgradeValues();
}
bool BattleHooks::DragonIsFlying() { return dragonIsFlying && dragonIsFlying(); }
int BattleHooks::CastleHealth() { return castleHealth ? castleHealth() : kDefaultCastleHealth; }
float BattleHooks::FireRate() { return fireRate ? fireRate() : kDefaultFireRate; }
int BattleHooks::WeaponDamage() { return weaponDamage ? weaponDamage() : kDefaultWeaponDamage; }
int BattleHooks::UpgradeIndex(int line) { return upgradeIndex ? upgradeIndex(line) : 0; }
// Only tests whether the hook is filled, without calling it, so a caller can tell a real level 0
// from the 0 that CastleLevel() falls back to.
bool BattleHooks::HasCastleLevel() { return static_cast<bool>(castleLevel); }
int BattleHooks::CastleLevel() { return castleLevel ? castleLevel() : 0; }
void BattleHooks::ActivateCastleCamera() {
  if (activateCastleCamera) activateCastleCamera();
}
void BattleHooks::DeactivateCardCameras() {
  if (deactivateCardCameras) deactivateCardCameras();
}

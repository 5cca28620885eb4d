#pragma once
// Links from the battle's core (the HUD, the flow controller) to objects that the layers above
// build: the defence card offer, onboarding, the wave progress and the player's weapon. The core
// cannot include those layers, so each fills its hook when it is created; an empty hook means the
// object does not exist, and each call below then does what the game does without that object.
// Every hook is emptied on a world reset.
#include <functional>
#include <vector>

#include "platform/scene/GameObject.h"

class BattleHooks {
 public:
  BattleHooks() = delete;

  // DefenceManager.ShowCard(onFinished): offers defence cards and calls onFinished once the
  // offer is done (at once when there is nothing to offer).
  static inline std::function<void(const std::function<void()>& onFinished)> showCard;
  // The Ids of every defence card the battle's defence manager knows (its card list and pools);
  // the flow controller deletes their "DefenceSelected" keys every 40 levels.
  static inline std::function<std::vector<int>()> defenceCardIds;
  // OnBoardingManager.IsOnBoarding: the onboarding battle is running.
  static inline std::function<bool()> isOnBoarding;
  // EnemyController.IsOnBoarding: the wave progress counts an onboarding level.
  static inline std::function<bool()> waveIsOnBoarding;
  // The player's weapon: the bow turret's object, else the card weapon creator's; nullptr when
  // neither exists.
  static inline std::function<eng::GameObject*()> turret;
  // The weapon's part of a battle start: Gun.OnGameStartFormGun, else the card weapon creator's.
  static inline std::function<void()> startWeapon;
  // The weapon's aiming switch (Gun.ShouldControlWork), and the taking of its present heading as
  // the base of the next drag (Gun.UpdateCurrentRotation).
  static inline std::function<void(bool)> setWeaponControl;
  static inline std::function<void()> storeWeaponRotation;
  // CastleContoller.ResetHealth(), the castle's part of a revive.
  static inline std::function<void()> resetCastle;
  // RVDragon.Instance.DragonIsFlying: the reward dragon is in the air.
  static inline std::function<bool()> dragonIsFlying;
  // The upgrade shop's values: UpgradeShop.GetCastleHealth(), GetFireRate() (seconds between
  // shots) and GetWeaponDamage().
  static inline std::function<int()> castleHealth;
  static inline std::function<float()> fireRate;
  static inline std::function<int()> weaponDamage;
  // Start-up, step 5 of RemoteConfigLoader::Init: UpgradeShop.OverrideValues(), the shop's tables
  // from the remote record.
  static inline std::function<void()> overrideUpgradeValues;
  // The upgrade shop's index on a line (0 castle health, 1 weapon damage, 2 fire rate: the values
  // of IncrementalCategory), for the level-end report.
  static inline std::function<int(int line)> upgradeIndex;
  // XPManager.Instance's saved level (the castle level); empty while no experience manager exists.
  static inline std::function<int()> castleLevel;
  // CardCameraController.ActivateCastleCamera() and DeactivateAll(): the card camera rig's view of
  // the castle during a level-up, and back to the battle's own cameras.
  static inline std::function<void()> activateCastleCamera;
  static inline std::function<void()> deactivateCardCameras;

  // What a fresh save gets from the shop before anything is bought (the first entry of each of
  // its default value tables), used while no shop exists.
  static constexpr int kDefaultCastleHealth = 500;
  static constexpr float kDefaultFireRate = 1.0f / 3.0f;
  static constexpr int kDefaultWeaponDamage = 50;

  // The offer, or onFinished at once while no defence cards exist.
  static void ShowCard(const std::function<void()>& onFinished);
  // Empty while no defence manager exists.
  static std::vector<int> DefenceCardIds();
  // false while no onboarding manager (or no wave progress) exists.
  static bool IsOnBoarding();
  static bool WaveIsOnBoarding();
  // nullptr while no weapon exists.
  static eng::GameObject* Turret();
  // Each does nothing while its object is absent.
  static void StartWeapon();
  static void SetWeaponControl(bool on);
  static void StoreWeaponRotation();
  static void ResetCastle();
  static void OverrideUpgradeValues();
  // false while no dragon exists.
  static bool DragonIsFlying();
  // The shop's values, or the defaults above while no shop exists.
  static int CastleHealth();
  static float FireRate();
  static int WeaponDamage();
  // 0 (nothing bought) while no shop exists.
  static int UpgradeIndex(int line);
  // true while an experience manager exists; CastleLevel() is then its level, otherwise 0.
  static bool HasCastleLevel();
  static int CastleLevel();
  // Each does nothing while no card camera controller exists.
  static void ActivateCastleCamera();
  static void DeactivateCardCameras();
};

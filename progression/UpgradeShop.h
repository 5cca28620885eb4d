#pragma once
// The upgrade shop: three lines bought with coins (castle health, weapon damage, fire rate), each
// an index into a price table and a value table. Buying pays the price at the index and moves
// the index on; with N prices the index runs from 0 to N - 1, so N - 1 steps can be bought and
// the last price is never charged. The indices are saved (flushed on every buy); the values go
// into the castle and the turret when a battle starts (and at once in the wave-level mode).
//
// Created in the start-up scene and kept across scene loads; a second shop destroys its object.
// Its tables are content until RemoteConfigLoader::Init calls OverrideValues (through
// BattleHooks::overrideUpgradeValues); it fills BattleHooks::castleHealth, fireRate,
// weaponDamage and upgradeIndex (the level-end report's indices).
//
// Every look-up is clamped: an index beyond a (remotely shrunk) table, or a value table shorter
// than its prices, reads the last entry; an empty value table reads the fresh save's default.
#include <string>
#include <vector>

#include "core/SingletonMB.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/IncrementalCategory.h"

class UpgradeShop : public SingletonMB<UpgradeShop> {
 public:
  static constexpr const char* kCastleHealthKey = "CastleHealthIndex";
  static constexpr const char* kWeaponDamageKey = "WeaponDamageIndex";
  static constexpr const char* kWeaponFirerateKey = "WeaponFirerateIndex";

  int CastleHealthIndex = 0;
  std::vector<int> CastleHealthPrice;  // content, then remote
  std::vector<int> CastleHealthValue;
  int WeaponDamageIndex = 0;
  std::vector<int> WeaponDamagePrice;
  std::vector<int> WeaponDamageValue;
  int WeaponFirerateIndex = 0;
  std::vector<int> WeaponFireratePrice;
  std::vector<float> WeaponFirerateValue;  // seconds between shots
  // The battle's upgrade panel (content; may be absent).
  eng::Handle<eng::ui::Text> CastleHealthText, WeaponDamageText, WeaponFirerateText;
  std::vector<eng::Handle<eng::GameObject>> RecommandationArrow;  // NOLINT(readability-identifier-naming)
  // Buy buttons; each one's attention animation is the Animator on its object.
  std::vector<eng::Handle<eng::ui::RectTransform>> PurchseButtons;  // NOLINT(readability-identifier-naming)

  void Awake() override;
  void Start() override;

  // The tables from the remote IncrementalConfig; damage values are BaseDamage x multiplier in
  // float, truncated towards zero.
  void OverrideValues();

  bool CanUpgrade(IncrementalCategory category) const;
  bool TryUpgrade(IncrementalCategory category);    // pays coins
  void ForceUpgrade(IncrementalCategory category);  // free
  // The buy operations; false at the end of the line or (unless forced) short of coins.
  bool OnCastleHealthBuy(bool forced);
  bool OnWeaponDamageBuy(bool forced);
  bool OnWeaponFireRateBuy(bool forced);

  // The castle level's health in the upgradable-cards mode, else the castle line's.
  int GetCastleHealth() const;
  // The castle health of a castle level: the value at min(level, count - 1).
  int CastleHealthAtLevel(int level) const;
  int GetWeaponDamage() const;
  float GetFireRate() const;
  // The damage multiplier at the damage index of a freshly fetched IncrementalConfig.
  float GetRealWeaponDamage() const;
  int GetCastleHealthPrice() const;
  int GetWeaponDamagePrice() const;
  int GetFireRatePrice() const;
  // The next price in decimal, or "Max" at the end of the line (and for an unknown category).
  std::string GetPrice(IncrementalCategory category) const;
  // The line's index; the fire-rate line's for any other value.
  int IndexOf(IncrementalCategory category) const;
  // "Lvl. " + (index + 1), or "Not Found".
  std::string GetLevel(IncrementalCategory category) const;

  // Hides the recommendation arrows; every buy button stops its attention animation and
  // stands straight.
  void StopSuggetion();
  // The saved indices' values into the live castle (outside the wave-level mode) and turret.
  void ApplyUpgrades();

 protected:
  void OnDestroySpecific() override;

 private:
  struct Line {
    int& index;
    const std::vector<int>& prices;
    const char* key;
    const char* banner;
  };
  Line LineOf(IncrementalCategory category);
  const std::vector<int>& PricesOf(IncrementalCategory category) const;
  bool Buy(IncrementalCategory category, bool forced);
  void UpdateUi();
  void ReadIndices();
};

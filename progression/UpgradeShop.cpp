/*
 * Sells three upgrade lines for coins and carries the bought values into the battle. The price and
 * value tables sit beside saved indices; purchases go through Buy, which stores the new index
 * before ApplyUpgrades reads the indices back from the store and writes castle health, damage and
 * fire rate into the live objects. Other code reaches the shop through the BattleHooks functors
 * installed in Awake, which look the instance up on each call and answer with defaults when there
 * is none.
 */
#include "progression/UpgradeShop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/CastleContoller.h"
#include "core/AudioManager.h"
#include "core/BattleHooks.h"
#include "core/CoinMath.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/data/KeyValueStore.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"
#include "progression/IncrementalConfig.h"
#include "weapons/Gun.h"

namespace {

// The entry at `index`, clamped into the table; `fallback` for an empty table.
template <class T>
T At(const std::vector<T>& table, int index, T fallback) {
  // The empty table has to be caught first: with last at -1, std::clamp would get a lower bound
  // above its upper one, which is undefined. With three entries, index 5 reads entry 2 and index
  // -1 reads entry 0.
  if (table.empty()) return fallback;
  const int last = static_cast<int>(table.size()) - 1;
  return table[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// The index at which a line is complete. Three prices give 2, so purchases happen at 0 and 1; an
// empty table gives -1, so even index 0 counts as complete.
int LastIndex(const std::vector<int>& prices) { return static_cast<int>(prices.size()) - 1; }

// base x multiplier in float, truncated towards zero and kept in the 32-bit range (NaN gives 0).
int TruncatedDamage(float base, float multiplier) {
  const float product = base * multiplier;
  // std::clamp lets NaN through, and converting NaN to int is undefined, so it is handled before
  // the cast.
  if (std::isnan(product)) return 0;
  // Just under the 32-bit maximum of 2147483647 and exact as a float, so the cast below cannot
  // overflow. An ordinary product such as 10 x 1.25 = 12.5 becomes 12.
  constexpr float kBound = 2.0e9f;
  return static_cast<int>(std::trunc(std::clamp(product, -kBound, kBound)));
}

// The hooks are stateless types of their own: they hold no pointer to a shop that might be gone,
// and OnDestroySpecific can recognise them by type.
struct HealthHook {
  int operator()() const {
    const UpgradeShop* shop = UpgradeShop::Instance();
    return shop ? shop->GetCastleHealth() : BattleHooks::kDefaultCastleHealth;
  }
};
struct FireRateHook {
  float operator()() const {
    const UpgradeShop* shop = UpgradeShop::Instance();
    return shop ? shop->GetFireRate() : BattleHooks::kDefaultFireRate;
  }
};
struct DamageHook {
  int operator()() const {
    const UpgradeShop* shop = UpgradeShop::Instance();
    return shop ? shop->GetWeaponDamage() : BattleHooks::kDefaultWeaponDamage;
  }
};
// Takes the line as a plain int; a number that matches neither castle nor damage gets the
// fire-rate index from IndexOf.
struct IndexHook {
  int operator()(int line) const {
    const UpgradeShop* shop = UpgradeShop::Instance();
    return shop ? shop->IndexOf(static_cast<IncrementalCategory>(line)) : 0;
  }
};
struct OverrideHook {
  void operator()() const {
    if (UpgradeShop* shop = UpgradeShop::Instance()) shop->OverrideValues();
  }
};

void PlaySound(std::string_view name) {
  if (GameManager* game = GameManager::Instance())
    if (AudioManager* audio = game->am.Get()) audio->Play(name);
}

}  // namespace

void UpgradeShop::Awake() {
  // A duplicate leaves before it subscribes or touches the hooks, so the first shop's wiring stays
  // as it was.
  if (Instance() != this) {
    eng::Destroy(gameObject());
    return;
  }
  eng::DontDestroyOnLoad(gameObject());
  // The indices are read before the hooks go in, so a hook call never sees the unread zeros.
  ReadIndices();
  BattleHooks::castleHealth = HealthHook{};
  BattleHooks::fireRate = FireRateHook{};
  BattleHooks::weaponDamage = DamageHook{};
  BattleHooks::overrideUpgradeValues = OverrideHook{};
  BattleHooks::upgradeIndex = IndexHook{};
  GameEvents::OnGameStarted.Subscribe(this, &UpgradeShop::ApplyUpgrades);
}

void UpgradeShop::Start() { ApplyUpgrades(); }

void UpgradeShop::OnDestroySpecific() {
  GameEvents::OnGameStarted.Unsubscribe(this, &UpgradeShop::ApplyUpgrades);
  // A dying duplicate must not empty the hooks that still serve the surviving shop.
  if (Instance() && Instance() != this) return;
  // target<T>() is null unless the hook holds exactly this functor type, so a hook that someone
  // else has since installed is left in place.
  if (BattleHooks::castleHealth.target<HealthHook>()) BattleHooks::castleHealth = nullptr;
  if (BattleHooks::fireRate.target<FireRateHook>()) BattleHooks::fireRate = nullptr;
  if (BattleHooks::weaponDamage.target<DamageHook>()) BattleHooks::weaponDamage = nullptr;
  if (BattleHooks::overrideUpgradeValues.target<OverrideHook>()) BattleHooks::overrideUpgradeValues = nullptr;
  if (BattleHooks::upgradeIndex.target<IndexHook>()) BattleHooks::upgradeIndex = nullptr;
}

// There is no upper limit here: an index beyond a shortened table is kept as stored, and the
// look-ups clamp it, so a longer table later brings the full progress back.
void UpgradeShop::ReadIndices() {
  // Indices only grow from 0; a stored one below 0 counts as 0.
  CastleHealthIndex = std::max(0, eng::Store().GetInt(kCastleHealthKey, 0));
  WeaponDamageIndex = std::max(0, eng::Store().GetInt(kWeaponDamageKey, 0));
  WeaponFirerateIndex = std::max(0, eng::Store().GetInt(kWeaponFirerateKey, 0));
}

// Replaces the tables only. The indices stay, and the castle and gun get the new values at the
// next ApplyUpgrades.
void UpgradeShop::OverrideValues() {
  const auto c = eng::Pallimor::GetItemOrDefault<IncrementalConfig>();
  CastleHealthPrice = c.CastlePrices;
  CastleHealthValue = c.CastleValues;
  WeaponFireratePrice = c.FireRatePrices;
  WeaponFirerateValue = c.FireRateValues;
  WeaponDamagePrice = c.DamagePrices;
  // Cleared first because the loop appends; a second call would otherwise leave the old values in
  // front.
  WeaponDamageValue.clear();
  for (float multiplier : c.DamageValues)
    WeaponDamageValue.push_back(TruncatedDamage(c.BaseDamage, multiplier));
}

// The Line refers to the shop's own members, so raising line.index in Buy changes the index
// itself. Values outside the enum end up on the fire-rate line, which is why public callers check
// Known first.
UpgradeShop::Line UpgradeShop::LineOf(IncrementalCategory category) {
  switch (category) {
    case IncrementalCategory::Castle:
      return {CastleHealthIndex, CastleHealthPrice, kCastleHealthKey, "Health Increased"};
    case IncrementalCategory::Damage:
      return {WeaponDamageIndex, WeaponDamagePrice, kWeaponDamageKey, "Damage Increased"};
    case IncrementalCategory::FireRate:
      break;
  }
  return {WeaponFirerateIndex, WeaponFireratePrice, kWeaponFirerateKey, "Firerate Increased"};
}

int UpgradeShop::IndexOf(IncrementalCategory category) const {
  if (category == IncrementalCategory::Castle) return CastleHealthIndex;
  if (category == IncrementalCategory::Damage) return WeaponDamageIndex;
  return WeaponFirerateIndex;
}

const std::vector<int>& UpgradeShop::PricesOf(IncrementalCategory category) const {
  if (category == IncrementalCategory::Castle) return CastleHealthPrice;
  if (category == IncrementalCategory::Damage) return WeaponDamagePrice;
  return WeaponFireratePrice;
}

namespace {
// Categories can be cast from plain ints, and the look-ups above treat a stranger as fire rate.
// This check keeps such a value from buying or pricing that line.
bool Known(IncrementalCategory category) {
  return category == IncrementalCategory::Castle || category == IncrementalCategory::Damage ||
         category == IncrementalCategory::FireRate;
}
}  // namespace

bool UpgradeShop::CanUpgrade(IncrementalCategory category) const {
  if (!Known(category)) return false;
  return IndexOf(category) < LastIndex(PricesOf(category));
}

bool UpgradeShop::TryUpgrade(IncrementalCategory category) { return Known(category) && Buy(category, false); }
// Forced buying skips the coins but not the end of the line, where nothing happens.
void UpgradeShop::ForceUpgrade(IncrementalCategory category) {
  if (Known(category)) Buy(category, true);
}
bool UpgradeShop::OnCastleHealthBuy(bool forced) { return Buy(IncrementalCategory::Castle, forced); }
bool UpgradeShop::OnWeaponDamageBuy(bool forced) { return Buy(IncrementalCategory::Damage, forced); }
bool UpgradeShop::OnWeaponFireRateBuy(bool forced) { return Buy(IncrementalCategory::FireRate, forced); }

// The one path for paid and free purchases. With prices 50, 100, 200, index 0 and 120 coins, the
// first buy leaves 70 coins and index 1; the next needs 100 and is refused. At index 2 the line is
// complete, even when forced.
bool UpgradeShop::Buy(IncrementalCategory category, bool forced) {
  PlaySound("Click");
  Line line = LineOf(category);
  if (line.index >= LastIndex(line.prices)) return false;
  const int price = At(line.prices, line.index, 0);
  if (!forced && DataManager::Coins() < price) {
    // A player who cannot pay is no longer prompted to buy.
    StopSuggetion();
    return false;
  }
  if (!forced)
    DataManager::SetCoins(CoinMath::ClampedSum(DataManager::Coins(), -static_cast<std::int64_t>(price)));
  ++line.index;
  // Must come before ApplyUpgrades, which reloads the indices from the store and would otherwise
  // undo the step.
  eng::Store().SetInt(line.key, line.index);
  eng::Store().Save();
  UIEvents::UpgradedIncremental();
  if (RemoteConfigLoader::IsRevampMode()) return true;  // takes effect when the next battle starts
  // The wave-level mode: at once.
  if (category == IncrementalCategory::FireRate)
    if (Gun* gun = Gun::Instance()) gun->GunFirerate = gun->fireRate = GetFireRate();
  ApplyUpgrades();
  if (UIManager* ui = UIManager::Instance())
    ui->ShowHighlightedText(line.banner, 2.0f, HighlightedType::Blue);
  PlaySound("Purchase");
  return true;
}

int UpgradeShop::GetCastleHealth() const {
  // The level comes through a hook that XPManager fills, so in this mode the bought castle index
  // does not affect health.
  if (RemoteConfigLoader::IsUpgradableCardsMode()) return CastleHealthAtLevel(BattleHooks::CastleLevel());
  return At(CastleHealthValue, CastleHealthIndex, BattleHooks::kDefaultCastleHealth);
}

int UpgradeShop::CastleHealthAtLevel(int level) const {
  return At(CastleHealthValue, level, BattleHooks::kDefaultCastleHealth);
}

int UpgradeShop::GetWeaponDamage() const {
  return At(WeaponDamageValue, WeaponDamageIndex, BattleHooks::kDefaultWeaponDamage);
}

float UpgradeShop::GetFireRate() const {
  return At(WeaponFirerateValue, WeaponFirerateIndex, BattleHooks::kDefaultFireRate);
}

// Returns the multiplier itself, not damage, since WeaponDamageValue keeps only the truncated
// products.
float UpgradeShop::GetRealWeaponDamage() const {
  return At(eng::Pallimor::GetItemOrDefault<IncrementalConfig>().DamageValues, WeaponDamageIndex, 1.0f);
}

// These three return the last price even when the line is complete, unlike GetPrice, which then
// says "Max".
int UpgradeShop::GetCastleHealthPrice() const { return At(CastleHealthPrice, CastleHealthIndex, 0); }
int UpgradeShop::GetWeaponDamagePrice() const { return At(WeaponDamagePrice, WeaponDamageIndex, 0); }
int UpgradeShop::GetFireRatePrice() const { return At(WeaponFireratePrice, WeaponFirerateIndex, 0); }

// With prices 50 and 100, index 0 shows "50" and index 1 shows "Max".
std::string UpgradeShop::GetPrice(IncrementalCategory category) const {
  if (!CanUpgrade(category)) return "Max";
  return std::to_string(At(PricesOf(category), IndexOf(category), 0));
}

std::string UpgradeShop::GetLevel(IncrementalCategory category) const {
  if (!Known(category)) return "Not Found";
  // Index 0 shows as "Lvl. 1"; the clamped sum keeps the largest int from overflowing.
  return std::string("Lvl. ").append(std::to_string(CoinMath::ClampedSum(IndexOf(category), 1)));
}

void UpgradeShop::StopSuggetion() {
  for (const auto& arrow : RecommandationArrow)
    if (eng::GameObject* object = arrow.Get()) object->SetActive(false);
  for (const auto& button : PurchseButtons) {
    eng::ui::RectTransform* rect = button.Get();
    if (!rect) continue;
    if (auto* attention = rect->gameObject()->GetComponent<eng::Animator>()) attention->SetEnabled(false);
    // Disabling the animator can leave the button in a tilted pose, so the rotation is reset
    // afterwards.
    rect->gameObject()->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  }
}

// Runs from Start, on each OnGameStarted and after a buy outside the revamp mode. It can be
// repeated freely, because values are assigned from the tables and never added up.
void UpgradeShop::ApplyUpgrades() {
  StopSuggetion();
  ReadIndices();
  if (!RemoteConfigLoader::IsWaveLevelMode()) {
    if (CastleContoller* castle = CastleContoller::Instance()) {
      // The health the castle shows everywhere else: the castle level's in the upgradable-cards
      // mode, the castle line's otherwise.
      castle->castleHealth = GetCastleHealth();
      if (eng::ui::Text* text = castle->currentHeath.Get()) text->text = std::to_string(castle->castleHealth);
    }
  }
  if (Gun* gun = Gun::Instance()) {
    gun->Damage = static_cast<float>(GetWeaponDamage());
    gun->GunFirerate = gun->fireRate = GetFireRate();
  }
  UpdateUi();
}

void UpgradeShop::UpdateUi() {
  eng::ui::Text* labels[] = {CastleHealthText.Get(), WeaponDamageText.Get(), WeaponFirerateText.Get()};
  // All or nothing: if one label is absent, neither the prices nor the coin text is refreshed.
  if (!labels[0] || !labels[1] || !labels[2]) return;
  const IncrementalCategory lines[] = {IncrementalCategory::Castle, IncrementalCategory::Damage,
                                       IncrementalCategory::FireRate};
  for (int i = 0; i < 3; ++i) labels[i]->text = GetPrice(lines[i]);
  if (UIManager* ui = UIManager::Instance())
    if (eng::ui::Text* coins = ui->CoinText.Get()) coins->text = std::to_string(DataManager::Coins());
}

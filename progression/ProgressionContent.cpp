/*
 * Turns a JSON document into castle level thresholds and the upgrade shop's six price and value
 * tables. LoadProgression loads the document and hands it to ReadProgression, which picks out the
 * two sections. Missing shop data falls back to the tables of a default-constructed
 * IncrementalConfig, while missing level data leaves no thresholds. The result reaches a live shop
 * only through ShopTables::ApplyTo.
 */
#include "progression/ProgressionContent.h"

#include <string>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "progression/IncrementalConfig.h"
#include "progression/UpgradeShop.h"

namespace progression {
namespace {

using eng::content::Reader;

template <class T>
std::vector<T> ListOr(const Reader& reader, std::string_view key, std::vector<T> fallback) {
  // Only an absent key brings the fallback; a list that is present is taken as read, with no check
  // of its length.
  if (!reader.Has(key)) {
    eng::log::Error(fmt::format("{}: no \"{}\" list; the shipped table stands", reader.Where(), key));
    return fallback;
  }
  return reader.List<T>(key);
}

// The shipped damage values: 50 x each multiplier, truncated in float.
std::vector<int> ShippedDamage(const IncrementalConfig& c) {
  std::vector<int> out;
  // For example, 50 x 1.0 gives 50 and 50 x 3.0 gives 150.
  for (float m : c.DamageValues) out.push_back(static_cast<int>(c.BaseDamage * m));
  return out;
}

ShopTables Shipped() {
  const IncrementalConfig c;
  // The order is positional: price then value, for castle, damage and fire rate. The first five
  // are int lists, so a swap would still compile.
  return {c.CastlePrices,   c.CastleValues,   c.DamagePrices,
          ShippedDamage(c), c.FireRatePrices, c.FireRateValues};
}

}  // namespace

void ShopTables::ApplyTo(UpgradeShop& shop) const {
  shop.CastleHealthPrice = CastleHealthPrice;
  shop.CastleHealthValue = CastleHealthValue;
  shop.WeaponDamagePrice = WeaponDamagePrice;
  shop.WeaponDamageValue = WeaponDamageValue;
  shop.WeaponFireratePrice = WeaponFireratePrice;
  shop.WeaponFirerateValue = WeaponFirerateValue;
}

ProgressionContent ReadProgression(const nlohmann::json& root, std::string_view file) {
  ProgressionContent content;
  const IncrementalConfig shipped;
  const Reader top(root, std::string(file));
  const Reader xp = top.Object("XPGlobalConfig");
  if (!xp.Valid()) {
    eng::log::Error(fmt::format("{}: no \"XPGlobalConfig\" object; no castle levels", top.Where()));
  } else {
    content.XP._xpForNextLevel = ListOr<int>(xp, "_xpForNextLevel", {});
  }
  const Reader shop = top.Object("UpgradeShop");
  // With an unusable root the XP error above has already been logged, so this one is skipped.
  if (!shop.Valid() && top.Valid())
    eng::log::Error(fmt::format("{}: no \"UpgradeShop\" object; the shipped tables stand", top.Where()));
  ShopTables& t = content.Shop;
  if (!shop.Valid()) {
    t = Shipped();
    return content;
  }
  // Each list falls back on its own, so file prices can end up beside shipped values.
  t.CastleHealthPrice = ListOr(shop, "CastleHealthPrice", shipped.CastlePrices);
  t.CastleHealthValue = ListOr(shop, "CastleHealthValue", shipped.CastleValues);
  t.WeaponDamagePrice = ListOr(shop, "WeaponDamagePrice", shipped.DamagePrices);
  t.WeaponDamageValue = ListOr(shop, "WeaponDamageValue", ShippedDamage(shipped));
  t.WeaponFireratePrice = ListOr(shop, "WeaponFireratePrice", shipped.FireRatePrices);
  t.WeaponFirerateValue = ListOr(shop, "WeaponFirerateValue", shipped.FireRateValues);
  return content;
}

ProgressionContent LoadProgression(std::string_view path) {
  const auto root = eng::content::LoadJson(path);
  if (!root) {  // LoadJson named the file
    ProgressionContent content;
    content.Shop = Shipped();
    return content;
  }
  return ReadProgression(*root, path);
}

}  // namespace progression

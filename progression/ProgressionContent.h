#pragma once
// Reader of the progression content file (JSON under assets/progression/):
//
//   progression.json  {"XPGlobalConfig": {"_xpForNextLevel": [50, 100, ...]},
//                      "UpgradeShop": {"CastleHealthPrice": [...], "CastleHealthValue": [...],
//                                      "WeaponDamagePrice": [...], "WeaponDamageValue": [...],
//                                      "WeaponFireratePrice": [...], "WeaponFirerateValue": [...]}}
//
// The shop's tables are what it uses until the remote record replaces them at start-up. A missing
// file, object or list logs an error naming the file and the entry; a missing shop list is the
// remote record's shipped table, missing thresholds leave the castle at level 0 for good.
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "progression/XPGlobalConfig.h"

class UpgradeShop;

namespace progression {

inline constexpr const char* kProgressionFile = "progression/progression.json";

struct ShopTables {
  std::vector<int> CastleHealthPrice, CastleHealthValue;
  std::vector<int> WeaponDamagePrice, WeaponDamageValue;
  std::vector<int> WeaponFireratePrice;
  std::vector<float> WeaponFirerateValue;

  void ApplyTo(UpgradeShop& shop) const;
};

struct ProgressionContent {
  XPGlobalConfig XP;  // authored thresholds (Load is left to the holder)
  ShopTables Shop;
};

// `file` names the content in messages.
ProgressionContent ReadProgression(const nlohmann::json& root, std::string_view file);
// The same from a file (relative to the assets folder unless absolute).
ProgressionContent LoadProgression(std::string_view path = kProgressionFile);

}  // namespace progression

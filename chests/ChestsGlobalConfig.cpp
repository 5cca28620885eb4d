/*
 * Turns the authored chest settings into the run-time ones. Load first indexes the kinds by ID,
 * then settles which ID stands in for bad references, and only then checks the free chest and both
 * cycles, since those steps rely on the finished index. The curve setters search the authored list
 * instead; both containers share the chest objects, so a new curve also shows through the index
 * when it holds that same object.
 */
#include "chests/ChestsGlobalConfig.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Log.h"

void ChestsGlobalConfig::Load() {
  Configs.clear();
  for (const Chest& chest : _configs) {
    if (chest) Configs[chest->ID] = chest;
  }

  const std::string* fallback = nullptr;
  if (_defaultChest) {
    const auto it = Configs.find(_defaultChest->ID);
    // Compares the pointer as well as the ID: a different kind under the same ID also counts as
    // missing and is replaced in the index.
    if (it == Configs.end() || it->second != _defaultChest) {
      eng::log::Error(fmt::format("Default chest \"{}\" is not among the chest kinds; it is added to them",
                                  _defaultChest->ID));
      Configs[_defaultChest->ID] = _defaultChest;
    }
    fallback = &_defaultChest->ID;
  } else if (!Configs.empty()) {
    // Configs is not empty, so _configs holds a non-null kind and the search cannot return end().
    // _defaultChest itself stays empty.
    const Chest& first = *std::find_if(_configs.begin(), _configs.end(), [](const Chest& c) { return c; });
    eng::log::Error(fmt::format("No default chest; \"{}\" stands in for it", first->ID));
    fallback = &first->ID;
  } else {
    eng::log::Error("No default chest and no chest kinds; invalid cycle entries are dropped");
  }

  if (!_freeChest && fallback) {
    eng::log::Error(fmt::format("No free chest; \"{}\" stands in for it", *fallback));
    // A non-null fallback is the ID of a kind already in Configs, so at() cannot throw.
    _freeChest = Configs.at(*fallback);
  }

  ChestCycleIDs = ValidatedCycle(_chestCycleIDs, fallback);
  ChestTutorialCycle = ValidatedCycle(_chestTutorialCycle, fallback);
  LootableConfigs = _LootableConfigs;
  LootUpgradePercent = _lootUpgradePercent;
}

std::vector<std::string> ChestsGlobalConfig::ValidatedCycle(const std::vector<std::string>& authored,
                                                            const std::string* fallback) const {
  std::vector<std::string> cycle;
  cycle.reserve(authored.size());
  for (const std::string& id : authored) {
    if (Configs.contains(id)) {
      cycle.push_back(id);
      continue;
    }
    eng::log::Error(std::string("Invalid chest ID : ").append(id));
    if (fallback) cycle.push_back(*fallback);
  }
  return cycle;
}

ChestConfig* ChestsGlobalConfig::FindAuthored(std::string_view ID) {
  for (const Chest& chest : _configs) {
    if (chest && chest->ID == ID) return chest.get();
  }
  eng::log::Error(std::string("Chest not found : ").append(ID));
  return nullptr;
}

void ChestsGlobalConfig::SetChestGoldCurve(std::string_view ID, const eng::Curve& curve) {
  if (ChestConfig* chest = FindAuthored(ID)) chest->MoneyAmountCurve = curve;
}

void ChestsGlobalConfig::SetChestCardCurve(std::string_view ID, const eng::Curve& curve) {
  if (ChestConfig* chest = FindAuthored(ID)) chest->CardAmountCurve = curve;
}

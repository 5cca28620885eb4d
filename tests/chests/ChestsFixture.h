#pragma once
// A small chest content and a manager built on it, the way the start-up scene builds it: the
// content is in place before the object wakes. Items are test cards whose Collect adds copies
// under the deck's amount key, so a grant is visible in the store like a real card's.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chests/ChestsManager.h"
#include "chests/GoldItemConfig.h"
#include "platform/base/Clock.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"

namespace chests_test {

class TestCard : public ItemConfig {
 public:
  static std::string Key(const std::string& id) { return std::string("ZQ_DeckSave_CardAmount_").append(id); }
  void Collect(int amount) override { eng::Store().SetInt(Key(ID), eng::Store().GetInt(Key(ID)) + amount); }
};

inline std::shared_ptr<TestCard> Card(const std::string& id, Rarity rarity, int minLevel = 0,
                                      bool disabled = false) {
  auto card = std::make_shared<TestCard>();
  card->ID = id;
  card->Rarity = rarity;
  card->MinLevelRequired = minLevel;
  card->Disabled = disabled;
  return card;
}

inline eng::Curve Flat(float value) { return eng::Curve{{0.0f, value}}; }

inline std::int64_t Utc(const char* iso) { return *eng::ParseIso8601Utc(iso); }

// Chest kinds by duration in minutes: "T1".."T3" the tutorial cycle, "M1", "M2" the main one.
class ChestsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    config = std::make_shared<ChestsGlobalConfig>();
    for (const char* id : {"T1", "T2", "T3", "M1", "M2"}) Kind(id, 30.0f);
    config->_chestTutorialCycle = {"T1", "T2", "T3"};
    config->_chestCycleIDs = {"M1", "M2"};
    config->_defaultChest = config->_configs.front();
    config->_freeChest = Kind("Free", 0.0f);
    auto gold = std::make_shared<GoldItemConfig>();
    gold->ID = "Gold";
    config->GoldConfig = gold;
    config->_LootableConfigs = {Card("Sword", Rarity::Common)};
  }
  void TearDown() override { eng::Engine::Reset(); }

  std::shared_ptr<ChestConfig> Kind(const std::string& id, float minutes) {
    auto kind = std::make_shared<ChestConfig>();
    kind->ID = id;
    kind->duration = minutes;
    kind->CardAmountCurve = Flat(4.0f);
    kind->MoneyAmountCurve = Flat(100.0f);
    kind->DifferentItemCount = 2;
    config->_configs.push_back(kind);
    return kind;
  }

  ChestsManager* Create(const char* name = "ChestsManager") {
    eng::GameObject* object = eng::CreateGameObject(name);
    object->SetActive(false);
    auto* manager = object->AddComponent<ChestsManager>();
    manager->Config = config;
    object->SetActive(true);
    return manager;
  }

  // The manager of a new run on the same store: the old one goes, a fresh one loads.
  ChestsManager* Restart() {
    if (ChestsManager* old = ChestsManager::Instance()) eng::Destroy(old->gameObject());
    eng::Engine::Frame();
    return Create();
  }

  std::shared_ptr<ChestsGlobalConfig> config;
};

}  // namespace chests_test

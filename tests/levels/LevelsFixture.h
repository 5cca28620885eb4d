#pragma once
// A clean world with small unit templates and a kept level root like the start-up scene's,
// whose tables are read from JSON text through the game's own readers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "levels/EnemiesConfiguration.h"
#include "levels/LevelBalanceController.h"
#include "levels/LevelContent.h"
#include "levels/LevelPatternGenerator.h"
#include "levels/WaveBalloon.h"
#include "levels/WaveTarget.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

// Records the hits it takes.
class TestTarget : public WaveTarget {
 public:
  void Awake() override { ++awakes; }
  void Hit(float damage, bool showhealthbar) override {
    hits.push_back(damage);
    shownBar = showhealthbar;
  }
  int awakes = 0;
  std::vector<float> hits;
  bool shownBar = false;
};

class TestBalloon : public WaveBalloon {
 public:
  void DeductHealth(float amount) override { deducted += amount; }
  float deducted = 0.0f;
};

// Every kind resolves but Thief; Bheem has no stats; Sword is listed twice.
inline const char* const kTestEnemies = R"({
  "EnemyData": [
    {"EnemyType": "Base", "EnemyTemplate": "T_Unit"},
    {"EnemyType": "Sword", "EnemyTemplate": "T_Unit"},
    {"EnemyType": "Sword", "EnemyTemplate": "T_Other"},
    {"EnemyType": "Giant", "EnemyTemplate": "T_Unit"},
    {"EnemyType": "Bheem", "EnemyTemplate": "T_Tall"},
    {"EnemyType": "Baloon", "EnemyTemplate": "T_Balloon"}
  ],
  "SkardenEnemiesConfig": [{"Name": "Base", "ScaleModifier": 0.6}]
})";

// A wave of n Base cells in one row from column 0.
inline nlohmann::json Row(int n, const char* kind = "Base") {
  nlohmann::json wave = nlohmann::json::array();
  for (int x = 0; x < n; ++x) wave.push_back({kind, x, 0});
  return wave;
}

// A table of `waves` waves of `units` Base cells each.
inline nlohmann::json Table(int waves, int units) {
  nlohmann::json table = nlohmann::json::array();
  for (int w = 0; w < waves; ++w) table.push_back(Row(units));
  return table;
}

class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    messages.clear();
    eng::Templates::Register({"T_Unit", [](eng::GameObject& unit) { unit.AddComponent<TestTarget>(); }});
    eng::Templates::Register({"T_Other", [](eng::GameObject& unit) { unit.AddComponent<TestTarget>(); }});
    eng::Templates::Register({"T_Tall", [](eng::GameObject& unit) {
                                unit.transform().localScale = {1.0f, 3.0f, 1.0f};
                                unit.AddComponent<TestTarget>();
                              }});
    eng::Templates::Register({"T_Balloon", [](eng::GameObject& unit) { unit.AddComponent<TestBalloon>(); }});
    GameEvents::InGameMessage.Subscribe(
        nullptr, [this](const std::string& message) { messages.push_back(message); }, &kKey);
  }
  void TearDown() override { eng::Engine::Reset(); }

  static nlohmann::json Json(const std::string& text) { return nlohmann::json::parse(text); }

  // Tables given as {"Name": [[cells of wave 0], [cells of wave 1], ...]}, listed in that order
  // as the level tables of both modes; `extra` adds or overrides top-level fields.
  static std::string Waves(const nlohmann::json& tables,
                           const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json root = {{"StartPosition", {0, 0, 40}},
                           {"SkardenStartPosition", {0, 0, 40}},
                           {"XSpacing", 2.0},
                           {"YSpacing", 2.5},
                           {"MaxWidth", 20}};
    nlohmann::json names = nlohmann::json::array();
    for (const auto& [name, waves] : tables.items()) {
      names.push_back(name);
      root["Tables"][name] = waves.is_object() ? waves : nlohmann::json{{"_waveDefinitions", waves}};
    }
    root["_WaveDefinitions"] = names;
    root["_SkardenWaveDefinitions"] = names;
    root.update(extra);
    return root.dump();
  }

  LevelPatternGenerator* MakeGenerator(const std::string& wavesJson,
                                       const std::string& enemiesJson = kTestEnemies) {
    enemies = levels::ReadEnemies(Json(enemiesJson), "enemies.json");
    waves = levels::ReadWaves(Json(wavesJson), "waves.json", {enemies.EnemyData.get()});
    root = eng::CreateGameObject("LevelPatternGenerator");
    configuration = root->AddComponent<EnemiesConfiguration>();
    configuration->SkardenEnemiesConfig = enemies.SkardenEnemiesConfig;
    balance = root->AddComponent<LevelBalanceController>();
    auto* generator = root->AddComponent<LevelPatternGenerator>();
    levels::Apply(enemies, waves, *generator);
    return generator;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
  // Runs frames until `done` holds; false when it never does within `limit` frames.
  static bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      eng::Engine::Frame();
    }
    return done();
  }

  // Units among the generator's children: everything but the kinds' holders.
  int UnitChildren() const {
    int n = 0;
    for (eng::GameObject* child : root->children())
      n += child->name.find("_Holder") == std::string::npos ? 1 : 0;
    return n;
  }

  levels::EnemiesContent enemies;
  levels::WavesContent waves;
  eng::GameObject* root = nullptr;
  EnemiesConfiguration* configuration = nullptr;
  LevelBalanceController* balance = nullptr;
  std::vector<std::string> messages;
  static inline const char kKey = 0;
};

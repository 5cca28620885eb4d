#pragma once
// A clean world with the store in memory, and small screens built from bare widgets: only the
// fields a test reads are set, as content may leave the rest unset.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIManager.h"
#include "levels/LevelPatternGenerator.h"
#include "levels/WaveDataSO.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class BattleScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { eng::Engine::Reset(); }

  // A new world, also for each row of a table.
  static void Fresh() {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }

  static void WaveLevelMode(bool on) {
    RemoteConfigLoader::SkardenLevels.IsEnabled = on;
    RemoteConfigLoader::RevampConfig.IsEnabled = !on;
  }

 public:
  // Bare widgets, for the screens' builders in the tests.
  static eng::ui::Text* AddText(eng::GameObject* parent, const char* name) {
    return eng::CreateGameObject(name, parent)->AddComponent<eng::ui::Text>();
  }
  static eng::ui::Image* AddImage(eng::GameObject* parent, const char* name) {
    return eng::CreateGameObject(name, parent)->AddComponent<eng::ui::Image>();
  }
  static eng::GameObject* AddObject(eng::GameObject* parent, const char* name) {
    return eng::CreateGameObject(name, parent);
  }

  // The battle's flow controller and HUD, with this battle's coins.
  static GameManager* Battle(int levelCoins = 0) {
    eng::GameObject* flow = eng::CreateGameObject("GameManager");
    auto* gm = flow->AddComponent<GameManager>();
    flow->AddComponent<UIManager>()->CurrentCoins = levelCoins;
    return gm;
  }

  // A generator playing `waves` waves, `released` of them released.
  static LevelPatternGenerator* Generator(int waves, int released) {
    auto* generator = eng::CreateGameObject("LevelPatternGenerator")->AddComponent<LevelPatternGenerator>();
    auto table = std::make_shared<WaveDataSO>();
    table->_waveDefinitions.resize(static_cast<std::size_t>(waves));
    generator->_DebugWave = table;
    generator->currentWave = released;
    return generator;
  }

  static std::string TextOf(const eng::Handle<eng::ui::Text>& text) { return text ? text->text : "<none>"; }
};

#pragma once
// The game's real scenes, started as the driver starts them, for tests of the flow between them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "levels/LevelPatternGenerator.h"
#include "levels/MysteryLootInterim.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"

class FlowTest : public ::testing::Test {
 protected:
  std::vector<std::string> events;  // hub raises seen, by event name
  bool offerDefenceCards = false;   // StartBattle leaves the level's first attempt to the offer

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    events.clear();
    offerDefenceCards = false;
    eng::Store().OpenInMemory();
    content::RegisterAll();
  }
  void TearDown() override { eng::Engine::Reset(); }

  // Starts the game with these remote records and runs until a battle's controller is live.
  GameManager* StartBattle(const nlohmann::json& remote = nlohmann::json::object(),
                           int interstitialFrames = 0) {
    eng::Pallimor::SetRemoteRecords(remote);
    eng::driver::SetInterstitialFrames(interstitialFrames);
    // The revamp modes' first attempt at a level waits for a defence card; these tests play a
    // retry, which starts at once, unless they test the offer.
    if (!offerDefenceCards)
      eng::Store().SetInt(std::string("LevelAttemp").append(std::to_string(UIManager::CurrentLevelNumber())),
                          1);
    eng::SceneManager::LoadScene(content::kStartupScene);
    for (int i = 0; i < 600 && !GameManager::Instance(); ++i) eng::Engine::Frame();
    Watch();
    return GameManager::Instance();
  }

  void Watch() {
    auto add = [this](const char* name) { return [this, name] { events.push_back(name); }; };
    GameEvents::OnGameWin.Subscribe(nullptr, add("OnGameWin"), &kKey);
    GameEvents::OnGameLost.Subscribe(nullptr, add("OnGameLost"), &kKey);
    GameEvents::OnGameStarted.Subscribe(nullptr, add("OnGameStarted"), &kKey);
    UIEvents::OnMainMenuShow.Subscribe(nullptr, add("OnMainMenuShow"), &kKey);
  }

  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& e : events) n += e == name ? 1 : 0;
    return n;
  }

  // Until the mystery reward's pop-up exists, an interim listener closes every mystery reward
  // at once; tests of what waits for the pop-up take it out and close the reward themselves.
  static void WithoutInterimMysteryReward() {
    if (MysteryLootInterim* interim = eng::FindObjectOfType<MysteryLootInterim>()) eng::Destroy(interim);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }

  static inline const char kKey = 0;
};

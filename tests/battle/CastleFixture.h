#pragma once
// A castle as the battle content builds it, small: the flow controller, a gate of two loose-able
// pieces (and one fixed ornament) under the object tagged "Door", the door camera, the castle's
// own read-out, and the castle with a pool of 10 from the shop's hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CastleContoller.h"
#include "core/BattleHooks.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

class CastleTest : public ::testing::Test {
 protected:
  GameManager* gm = nullptr;
  CastleContoller* castle = nullptr;
  eng::ui::Text* readout = nullptr;
  eng::VirtualCamera* doorCamera = nullptr;
  std::vector<eng::Rigidbody*> pieces;
  int damageEvents = 0;
  int lostEvents = 0;
  int fullHealth = 10;

  // Also called again by table tests, for a fresh castle per case.
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    pieces.clear();
    damageEvents = lostEvents = 0;
    fullHealth = 10;
    eng::Store().OpenInMemory();
    BattleHooks::castleHealth = [this] { return fullHealth; };
    gm = eng::CreateGameObject("GameManager")->AddComponent<GameManager>();

    eng::GameObject* door = eng::CreateGameObject("Gate");
    door->tag = "Door";
    door->transform().localPosition = {0.0f, 0.0f, 48.0f};
    for (float x : {-1.0f, 1.0f}) {
      eng::GameObject* piece = eng::CreateGameObject("Leaf", door);
      piece->transform().localPosition = {x, 2.0f, 0.0f};
      piece->transform().SetEulerAngles({0.0f, 10.0f * x, 0.0f});
      piece->AddComponent<eng::BoxCollider>();
      auto* body = piece->AddComponent<eng::Rigidbody>();
      body->isKinematic = true;
      pieces.push_back(body);
    }
    eng::CreateGameObject("Crest", door);  // no body: not a piece

    doorCamera = eng::CreateGameObject("DoorCamera")->AddComponent<eng::VirtualCamera>();
    doorCamera->SetPriority(0);
    readout = eng::CreateGameObject("Readout")->AddComponent<eng::ui::Text>();
    castle = eng::CreateGameObject("Castle")->AddComponent<CastleContoller>();
    castle->currentHeath = readout;
    castle->DoorVCam = doorCamera;
    GameEvents::OnCastleDamageTaken.Subscribe(
        nullptr, [this] { ++damageEvents; }, &kKey);
    GameEvents::OnGameLost.Subscribe(
        nullptr, [this] { ++lostEvents; }, &kKey);
    Frames(2);  // the castle starts
  }
  void TearDown() override { eng::Engine::Reset(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }

  static inline const char kKey = 0;
};

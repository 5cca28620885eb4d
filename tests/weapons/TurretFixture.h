#pragma once
// A small turret world: the bow turret at (0, 2, 0) looking down +z with its camera, bow, spawn
// point, a joystick, the arrow pool and five arrow templates (slow, so a flight can outlast its
// 5 s return), and helpers to place units and walls on the aim layers and to drive the touch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/DamageSource.h"
#include "core/GameManager.h"
#include "levels/WaveBalloon.h"
#include "levels/WaveTarget.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Pool.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "weapons/Gun.h"
#include "weapons/Round.h"
#include "weapons/Shooting.h"
#include "weapons/weaponCanvas.h"

// One blow as a unit or a balloon took it: who, how much, and the source in scope.
struct Blow {
  std::string name;
  float damage;
  std::string source;
  bool operator==(const Blow&) const = default;
};

inline std::vector<Blow>& Blows() {
  static std::vector<Blow> blows;
  return blows;
}

inline std::ostream& operator<<(std::ostream& os, const Blow& b) {
  return os << b.name << " " << b.damage << " " << b.source;
}

class TestUnit : public WaveTarget {
 public:
  void Hit(float damage, bool showhealthbar) override {
    EXPECT_TRUE(showhealthbar);
    Blows().push_back({gameObject()->name, damage, DamageSource::Current()});
  }
};

class TestBalloon : public WaveBalloon {
 public:
  void DeductHealth(float amount) override {
    Blows().push_back({gameObject()->name, amount, DamageSource::Current()});
  }
};

class TurretTest : public ::testing::Test {
 protected:
  static constexpr int kEnemyLayer = 8;
  static constexpr int kGroundLayer = 9;
  static constexpr float kArrowSpeed = 40.0f;  // 6 m/s
  // The joystick's full deflection, in viewport fractions of the 1080 x 2340 screen.
  static constexpr float kFullX = 150.0f / 1080.0f;
  static constexpr float kFullY = 150.0f / 2340.0f;

  Gun* gun = nullptr;
  eng::GameObject* turret = nullptr;
  eng::Joystick* stick = nullptr;

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    Blows().clear();
    RegisterArrows();
  }
  void TearDown() override { eng::Engine::Reset(); }

  static void RegisterArrows() {
    const auto arrow = [](const char* name, Round::ArrowType type, float scale) {
      eng::Templates::Register({name, [type, scale](eng::GameObject& root) {
                                  root.transform().localScale = glm::vec3(scale);
                                  auto* round = root.AddComponent<Round>();
                                  round->arrowType = type;
                                  round->speed = kArrowSpeed;
                                  round->damage = 70.0f;
                                  round->ExplosionRadius = 3.0f;
                                  round->EnemiesLayerMask = 1u << kEnemyLayer;
                                }});
    };
    arrow("A_Default", Round::ArrowType::Default, 1.0f);
    arrow("A_Firring", Round::ArrowType::Firring, 1.0f);
    arrow("A_Multi", Round::ArrowType::Multi, 1.0f);
    arrow("A_Infinite", Round::ArrowType::Infinite, 2.0f);
    arrow("A_TNT", Round::ArrowType::TNT, 1.0f);
  }

  // The turret, built as a template so its fields are in place before its Awake.
  void MakeTurret(int prewarm = 1) {
    eng::GameObject* pad = eng::World::Create("Joystick");
    stick = pad->AddComponent<eng::Joystick>();
    eng::Templates::Register({"T_Turret", [prewarm](eng::GameObject& root) {
                                root.transform().localPosition = {0.0f, 2.0f, 0.0f};
                                Gun* g = root.AddComponent<Gun>();
                                eng::GameObject* cam = eng::World::Create("fpsCam", &root);
                                g->fpsCam = cam->AddComponent<eng::VirtualCamera>();
                                eng::GameObject* power = eng::World::Create("GunPowerVCam", &root);
                                g->GunPowerVCam = power->AddComponent<eng::VirtualCamera>();
                                g->GunPowerVCam->SetPriority(0);
                                g->Bow = eng::World::Create("Bow", &root);
                                eng::GameObject* spawn = eng::World::Create("spawnPoint", &root);
                                spawn->transform().localPosition = {0.0f, 0.0f, 1.0f};
                                g->spawnPoint = spawn;
                                g->mask = (1u << kEnemyLayer) | (1u << kGroundLayer);
                                g->ammunition = 3;
                                g->Sensitivity = 60.0f;
                                g->GunFirerate = 0.25f;
                                g->SuperArrow = {"A_Default", "A_Firring", "A_Multi", "A_Infinite", "A_TNT"};
                                g->PowerLimit = {6.0f, 0.0f, 0.0f, 0.0f, 0.0f};
                                g->TimeForSuperpower = {0.0f, 2.0f, 2.0f, 2.0f, 2.0f};
                                g->SuperFirerate = {0.0f, 0.1f, 0.1f, 0.1f, 0.1f};
                                g->Pooler =
                                    std::make_unique<eng::Pool>(*eng::Templates::Find("A_Default"), &root);
                                g->Pooler->Prewarm(prewarm);
                                root.AddComponent<Shooting>()->gun = g;
                              }});
    turret = eng::Instantiate("T_Turret");
    gun = turret->GetComponent<Gun>();
    gun->joystick = stick;
  }

  // Aiming allowed and the start sequence done, as a battle that has begun; a shot every 0.25 s
  // dealing 30 (the shop's values replace the turret's in the revamp mode, see GunTest).
  void StartBattle() {
    gun->ShouldControlWork = true;
    GameManager::IsGameStart = true;
    Frames(61);
    gun->fireRate = 0.25f;
    gun->Damage = 30.0f;
  }

  static eng::GameObject* Box(const char* name, glm::vec3 at, glm::vec3 size, int layer, const char* tag) {
    eng::GameObject* go = eng::World::Create(name);
    go->transform().localPosition = at;
    go->layer = layer;
    go->tag = tag;
    go->AddComponent<eng::BoxCollider>()->size = size;
    return go;
  }
  // An enemy unit: a 2 m box on the enemy layer.
  static eng::GameObject* Unit(const char* name, glm::vec3 at) {
    eng::GameObject* go = Box(name, at, glm::vec3(2.0f), kEnemyLayer, "Enemy");
    go->AddComponent<TestUnit>();
    return go;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
  // The finger goes down at the screen's centre and stays.
  static void Hold() { eng::driver::FeedPress(0.5f, 0.5f); }
  // Drags to a deflection of the joystick (x right, y up, each -1..1) from the centre.
  static void DragTo(glm::vec2 deflection) {
    eng::driver::FeedMove(0.5f + deflection.x * kFullX, 0.5f - deflection.y * kFullY);
  }
  static void Lift() { eng::driver::FeedRelease(); }

  // Active arrows (Round components) in the world.
  static std::vector<Round*> Flying() { return eng::FindObjectsOfType<Round>(); }
};

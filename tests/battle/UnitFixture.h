/*
 * Test scaffolding for enemy unit battles, run on a real engine stepped by hand. SetUp builds the
 * scene and publishes its parts through the fixture's pointers, so a test can change stats,
 * balance or castle health before a unit starts. MakeUnit then assembles an enemy and Release
 * brings it to life. The fixture's own helpers move time only by running frames, so a test has to
 * step the engine before it checks an outcome. DeathTrace works apart from the fixture and
 * collects death records while it is in scope.
 */
#pragma once
// A small battlefield for enemy units: a walkable ground, the kept level root with the enemy
// stats and the level balance, the wave progress, and a castle at z = 20 with its indoor point
// behind it. Units are made as the generator makes them: children of the kept root, inactive
// until released.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/CastleContoller.h"
#include "battle/Soldier.h"
#include "battle/Target.h"
#include "core/BattleHooks.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIManager.h"
#include "levels/EnemiesConfiguration.h"
#include "levels/EnemyController.h"
#include "levels/LevelBalanceController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

// Registers itself as the trace sink for its own lifetime. The destructor clears the sink instead
// of restoring an earlier one, so keep one alive at a time.
class DeathTrace : public eng::trace::Sink {
 public:
  DeathTrace() { eng::trace::SetSink(this); }
  ~DeathTrace() override { eng::trace::SetSink(nullptr); }
  // The sink is registered by address. A copy would not be registered, yet its destructor would
  // still clear the sink under the original.
  DeathTrace(const DeathTrace&) = delete;
  DeathTrace& operator=(const DeathTrace&) = delete;
  void Write(const eng::trace::Record& record) override {
    // The empty default lets a record without a "k" value fall through the comparison and be
    // skipped.
    if (record.value("k", "") == "death") deaths.push_back(record);
  }
  std::vector<eng::trace::Record> deaths;
};

struct UnitOptions {
  EnemyType kind = EnemyType::Sword;
  glm::vec3 position{0.0f, 0.0f, 0.0f};
  bool agent = true;
  bool healthBar = true;
  // Chooses between the two animation players: true gives the unit a BakedClipPlayer, false an
  // Animator, and never both.
  bool baked = false;
  float health = 100.0f;  // the content value, kept when the kind has no stats row
};

class UnitTest : public ::testing::Test {
 protected:
  enum class Mode { Revamp, WaveLevel };

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    SetMode(Mode::Revamp);
    // The hook reads fullCastle on each call, so a test may change that field after SetUp. It
    // captures the fixture, so it must not be called once the fixture is gone.
    BattleHooks::castleHealth = [this] { return fullCastle; };

    eng::GameObject* ground = eng::CreateGameObject("Ground");
    auto* source = ground->AddComponent<eng::NavMeshSource>();
    source->size = {40.0f, 1.0f, 80.0f};

    root = eng::CreateGameObject("LevelPatternGenerator");
    eng::DontDestroyOnLoad(root);
    stats = root->AddComponent<EnemiesConfiguration>();
    // Only "Sword" has a row, so a unit of another kind shows what happens without stats.
    stats->EnemyConfigs = {{"Sword", 25.9f, 100.9f, 3.0f, 5, 0.75f}};
    balance = root->AddComponent<LevelBalanceController>();
    balance->_balanceConfigs = {{1000, 2.0f}};
    balance->_nerfedLevels.clear();

    progress = eng::CreateGameObject("GameManager")->AddComponent<EnemyController>();
    ui = progress->gameObject()->AddComponent<UIManager>();

    eng::GameObject* site = eng::CreateGameObject("Castle");
    site->transform().localPosition = {0.0f, 0.0f, 20.0f};
    castle = site->AddComponent<CastleContoller>();
    eng::GameObject* inside = eng::CreateGameObject("IndoorPoint");
    // Ten units beyond the castle and six to the side, so a unit's x tells whether it heads for
    // this point or straight at the castle.
    inside->transform().localPosition = {6.0f, 0.0f, 30.0f};
    castle->IndoorPoint = inside;
    Frames(2);
  }
  void TearDown() override { eng::Engine::Reset(); }

  // Writes both flags on each call so that exactly one is on. Setting a single flag could leave
  // both modes enabled after a switch.
  static void SetMode(Mode mode) {
    RemoteConfigLoader::SkardenLevels.IsEnabled = mode == Mode::WaveLevel;
    RemoteConfigLoader::RevampConfig.IsEnabled = mode == Mode::Revamp;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
  // Runs frames until done holds; false when it never does within limit frames.
  template <class F>
  static bool RunUntil(F done, int limit) {
    // The condition is tested before each frame and once more after the last, so a limit of 0 runs
    // no frame and just reports the current state.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      eng::Engine::Frame();
    }
    return done();
  }
  // Counts 60 frames to the second and rounds to the nearest: 0.5 gives 30 frames, 0.01 gives 0.6
  // and so 1 frame, and 0.008 gives 0.48 and so none.
  static void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

  static std::shared_ptr<const eng::AnimatorController> Controller() {
    auto c = std::make_shared<eng::AnimatorController>();
    for (const char* name : {"ShouldAttack", "IsDead", "IsReached"}) {
      eng::AnimatorParameter parameter;
      parameter.name = name;
      c->parameters.push_back(parameter);
    }
    for (const char* name : {"Walk", "Attack", "Idle", "Roar", "Dead"}) {
      eng::AnimatorState state;
      state.name = name;
      c->states.push_back(state);
    }
    return c;
  }

  // A unit under the kept root, inactive; Release activates it and lets it start.
  Target* MakeUnit(const UnitOptions& options = {}) {
    eng::GameObject* go = eng::CreateGameObject("Enemy_Test", root);
    // Switched off before the components are added, so that none of them starts on a half-filled
    // unit.
    go->SetActive(false);
    go->tag = "Enemy";
    go->transform().localPosition = options.position;
    auto* body = go->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* trigger = go->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = glm::vec3(1.0f, 2.0f, 1.0f);
    // With a height of 2, a centre one unit up makes the box span y from 0 to 2, so it stands on
    // the unit's origin.
    trigger->center = glm::vec3(0.0f, 1.0f, 0.0f);
    // Added disabled, and Release activates only the object, so the agent stays off until
    // something else enables it.
    if (options.agent) go->AddComponent<eng::NavMeshAgent>()->SetEnabled(false);
    auto* look = go->AddComponent<eng::Renderer>();
    auto* unit = go->AddComponent<Target>();
    unit->_enemyType = options.kind;
    unit->health = options.health;
    unit->renderer = look;
    unit->DeadMaterial = "Dead";
    unit->rb = body;
    unit->AttackAnimationTime = 0.5f;
    if (options.baked) {
      auto* baked = go->AddComponent<eng::BakedClipPlayer>();
      baked->SetClips({{"Walk", 1.0f, true}, {"Die", 1.0f}, {"Win", 1.0f, true}, {"Strike", 1.0f, true}});
      unit->bakedAnimator = baked;
    } else {
      auto* animator = go->AddComponent<eng::Animator>();
      animator->SetController(Controller());
      unit->anim = animator;
    }
    if (options.healthBar) {
      eng::GameObject* bar = eng::CreateGameObject("HealthBar", go);
      bar->AddComponent<eng::ui::RectTransform>();
      bar->AddComponent<eng::ui::Canvas>()->worldSpace = true;
      unit->enemyHealth = bar->AddComponent<eng::ui::Slider>();
      eng::GameObject* fillObject = eng::CreateGameObject("Fill", bar);
      fillObject->AddComponent<eng::ui::RectTransform>();
      unit->fill = fillObject->AddComponent<eng::ui::Image>();
      // Hidden from the start, so a test can tell whether the unit itself shows the bar.
      bar->SetActive(false);
      unit->canvas = bar;
    }
    return unit;
  }
  // Activated now; configured at the end of the next frame.
  static void Release(Target* unit) {
    unit->gameObject()->SetActive(true);
    Frames(2);
  }
  // Leaves no gap between building and starting. To change a field before the unit starts, call
  // MakeUnit and Release separately.
  Target* Released(const UnitOptions& options = {}) {
    Target* unit = MakeUnit(options);
    Release(unit);
    return unit;
  }

  // Unlike a unit, a soldier is created active and without a parent, and no frame is run here, so
  // the caller steps the engine before relying on it.
  Soldier* MakeSoldier(glm::vec3 position, float soldierHealth, SoldierType type = SoldierType::SwordMan) {
    eng::GameObject* go = eng::CreateGameObject("Soldier");
    go->tag = "Soldier";
    go->transform().localPosition = position;
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = glm::vec3(1.0f, 2.0f, 1.0f);
    auto* soldier = go->AddComponent<Soldier>();
    soldier->Health = soldierHealth;
    soldier->SoldierTypes = type;
    soldiers.push_back(box);
    return soldier;
  }

  // These pointers are filled by SetUp and are meant for use only until TearDown resets the
  // engine.
  eng::GameObject* root = nullptr;
  EnemiesConfiguration* stats = nullptr;
  LevelBalanceController* balance = nullptr;
  EnemyController* progress = nullptr;
  UIManager* ui = nullptr;
  CastleContoller* castle = nullptr;
  std::vector<eng::BoxCollider*> soldiers;
  int fullCastle = 1000;
};

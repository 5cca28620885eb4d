#include "content/Turret.h"

#include <memory>

#include "content/Battlefield.h"
#include "content/Shapes.h"
#include "core/UIManager.h"
#include "platform/audio/FeedbackPlayer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Pool.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "weapons/Gun.h"
#include "weapons/Round.h"
#include "weapons/Shooting.h"

namespace content {
namespace {

using eng::GameObject;
using eng::PrimitiveShape;
namespace ui = eng::ui;

constexpr glm::vec4 kWood{0.45f, 0.3f, 0.16f, 1.0f};
constexpr glm::vec4 kSteel{0.7f, 0.72f, 0.75f, 1.0f};

// Above the gate, facing the coming enemies (-z) and looking down the field.
constexpr glm::vec3 kTurretPosition{0.0f, 12.0f, battlefield::kCastlePosition.z - 2.0f};
constexpr glm::vec3 kTurretAngles{17.0f, 180.0f, 0.0f};

constexpr std::uint32_t kEnemies = 1u << battlefield::kEnemyLayer;

// Arrows in flight at once: a shot every 0.25 s and about 0.6 s of flight down the field.
constexpr int kPrewarmedArrows = 8;

GameObject* Effect(const char* name, GameObject* parent, float seconds) {
  GameObject* go = eng::World::Create(name, parent);
  auto* effect = go->AddComponent<eng::ParticleSystem>();
  effect->loop = false;
  effect->duration = seconds;
  effect->startLifetime = 0.6f;
  return go;
}

// An arrow along its local z: a shaft and a coloured head.
Round* ArrowLook(GameObject& root, glm::vec4 head, float headSize) {
  Shape("Shaft", &root, PrimitiveShape::Box, {0.0f, 0.0f, -0.4f}, {0.05f, 0.05f, 1.1f}, kWood);
  Shape("Head", &root, PrimitiveShape::Cone, {0.0f, 0.0f, 0.2f}, glm::vec3(headSize), head);
  return root.AddComponent<Round>();
}

// An arrow that strikes an area of enemies where it lands.
Round* AreaArrow(GameObject& root, Round::ArrowType type, glm::vec4 head, float radius) {
  Round* round = ArrowLook(root, head, 0.3f);
  round->arrowType = type;
  round->EnemiesLayerMask = kEnemies;
  round->ExplosionRadius = radius;
  return round;
}

void RegisterArrowTemplates() {
  eng::Templates::Register({kArrowTemplates[0], [](GameObject& root) { ArrowLook(root, kSteel, 0.12f); }});
  eng::Templates::Register(
      {kArrowTemplates[1], [](GameObject& root) {
         Round* round = AreaArrow(root, Round::ArrowType::Firring, {1.0f, 0.45f, 0.1f, 1.0f}, 4.0f);
         round->FiringParticle = Effect("Fire", &root, 1.0f)->GetComponent<eng::ParticleSystem>();
       }});
  eng::Templates::Register(
      {kArrowTemplates[2], [](GameObject& root) {
         Round* round = AreaArrow(root, Round::ArrowType::Multi, {0.3f, 0.5f, 1.0f, 1.0f}, 3.0f);
         round->damage = 120.0f;
       }});
  // Only its scale is used: the pool's ordinary arrow flies it, a size larger.
  eng::Templates::Register(
      {kArrowTemplates[3], [](GameObject& root) {
         root.transform().localScale = glm::vec3(1.4f);
         ArrowLook(root, {0.6f, 1.0f, 0.9f, 1.0f}, 0.12f)->arrowType = Round::ArrowType::Infinite;
       }});
  eng::Templates::Register(
      {kArrowTemplates[4], [](GameObject& root) {
         Round* round = AreaArrow(root, Round::ArrowType::TNT, {0.85f, 0.1f, 0.1f, 1.0f}, 6.0f);
         Shape("Charge", &root, PrimitiveShape::Cylinder, {0.0f, 0.0f, 0.0f}, {0.25f, 0.4f, 0.25f},
               {0.85f, 0.1f, 0.1f, 1.0f});
         round->FiringParticle = Effect("Blast", &root, 1.5f)->GetComponent<eng::ParticleSystem>();
       }});
}

ui::Image* HudImage(const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject* go = eng::World::Create(name, &parent);
  auto* rect = go->AddComponent<ui::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->anchoredPosition = pos;
  rect->sizeDelta = size;
  auto* image = go->AddComponent<ui::Image>();
  image->raycastTarget = false;  // drags pass through to the joystick
  return image;
}

}  // namespace

void BuildTurretHud(GameObject& hud) {
  // Authored large: it shrinks to 0.2214938 of this as the battle starts.
  ui::Image* icon = HudImage("ShootArrowIcon", hud, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 400.0f});
  icon->sprite = "AimIcon";
  icon->gameObject()->SetActive(false);
  ui::Image* gauge = HudImage("PowerRoundSlider", hud, {1.0f, 0.0f}, {-140.0f, 420.0f}, {180.0f, 180.0f});
  gauge->sprite = "PowerRing";
  gauge->color = {0.0f, 0.0f, 0.0f, 1.0f};
  gauge->fillMethod = ui::Image::FillMethod::Radial360;
  gauge->SetFillAmount(0.0f);
}

void BuildTurret(GameObject& flowController) {
  RegisterArrowTemplates();
  auto* feedback = flowController.AddComponent<eng::FeedbackPlayer>();
  feedback->sets = {{"Shot", {"BowRelease"}, 0.1f, true}};

  GameObject* root = eng::World::Create("Turret");
  root->transform().localPosition = kTurretPosition;
  root->transform().SetLocalEulerAngles(kTurretAngles);
  Shape("Stand", root, PrimitiveShape::Box, {0.0f, -0.6f, 0.0f}, {0.8f, 0.5f, 1.6f}, kWood);
  auto* gun = root->AddComponent<Gun>();

  // The battle camera looks the turret's way: identity rotation, just behind and above the bow.
  GameObject* camera = eng::World::Create("fpsCam", root);
  camera->transform().localPosition = {0.0f, 0.6f, -0.8f};
  auto* view = camera->AddComponent<eng::VirtualCamera>();
  view->fieldOfView = 60.0f;
  view->SetPriority(10);  // above the castle camera of the scenery
  GameObject* powerCamera = eng::World::Create("GunPowerVCam", root);
  powerCamera->transform().localPosition = {0.0f, 1.6f, -3.0f};
  auto* powerView = powerCamera->AddComponent<eng::VirtualCamera>();
  powerView->fieldOfView = 70.0f;
  powerView->SetPriority(0);

  GameObject* bow = Shape("Bow", root, PrimitiveShape::Box, {0.0f, 0.0f, 1.1f}, {1.6f, 0.12f, 0.12f}, kWood);
  GameObject* spawn = eng::World::Create("spawnPoint", root);
  spawn->transform().localPosition = {0.0f, 0.1f, 1.6f};

  gun->Pooler = std::make_unique<eng::Pool>(*eng::Templates::Find(kArrowTemplates[0]), root);
  gun->Pooler->Prewarm(kPrewarmedArrows);
  gun->mask = kEnemies | (1u << battlefield::kAimGroundLayer);
  gun->ammunition = 30;
  gun->reloadTime = 1.5f;
  gun->spawnPoint = spawn;
  gun->fpsCam = view;
  gun->Damage = 30.0f;
  // A full drag sideways turns 60 degrees: from the middle of the field to either flank.
  gun->Sensitivity = 60.0f;
  gun->SuperArrow.assign(std::begin(kArrowTemplates), std::end(kArrowTemplates));
  gun->PowerLimit = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f};  // ten seconds of aiming fill the gauge
  gun->TimeForSuperpower = {0.0f, 6.0f, 6.0f, 8.0f, 5.0f};
  gun->SuperFirerate = {0.25f, 0.3f, 0.3f, 0.1f, 0.5f};
  gun->PowerEffect = Effect("PowerEffect", root, 1.5f)->GetComponent<eng::ParticleSystem>();
  gun->GunPowerVCam = powerView;
  gun->Bow = bow;
  gun->GunFirerate = 0.25f;
  if (UIManager* hud = eng::FindObjectOfType<UIManager>(true)) {
    GameObject* canvas = hud->gameObject();
    if (GameObject* icon = canvas->Find("ShootArrowIcon"))
      gun->ShootArrowIcon = icon->GetComponent<ui::Image>();
    if (GameObject* gauge = canvas->Find("PowerRoundSlider"))
      gun->PowerRoundSlider = gauge->GetComponent<ui::Image>();
  }
  root->AddComponent<Shooting>()->gun = gun;
}

}  // namespace content

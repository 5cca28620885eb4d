/*
 * Builds the castle in three separate steps: its physical side for play, its look per castle
 * level, and the health counter in the HUD. The physical and visual sides share no objects, only
 * kCastlePosition, which keeps the models over the colliders. Physical parts that can break are
 * loose boxes held kinematic under a tagged parent. The level models are templates:
 * BuildCastleVisuals registers them and gives the handler their names, and it expects the scenery
 * to exist already so that it can hang the models under the scenery's castle.
 */
#include "content/Castle.h"

#include <algorithm>

#include "battle/BreakableWalls.h"
#include "battle/CastleContoller.h"
#include "battle/CastleGate.h"
#include "battle/CastleHealthBar.h"
#include "battle/CastleLevelBounce.h"
#include "battle/CastleVisualHandler.h"
#include "content/Battlefield.h"
#include "content/Shapes.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

using eng::GameObject;
using eng::PrimitiveShape;
using namespace battlefield;

constexpr glm::vec4 kWood{0.45f, 0.3f, 0.17f, 1.0f};
constexpr glm::vec4 kBrick{0.66f, 0.38f, 0.3f, 1.0f};
constexpr glm::vec4 kStone{0.62f, 0.62f, 0.66f, 1.0f};
constexpr glm::vec4 kRoof{0.55f, 0.18f, 0.16f, 1.0f};
constexpr glm::vec4 kBanner{0.2f, 0.35f, 0.8f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};

// A wall segment's health before any upgrade, and by upgrade step ("BWallUpgradeIndex"); step 0 is
// the content health itself. An enemy strike takes 25 to 500.
constexpr float kWallHealth = 150.0f;
const std::vector<float> kWallUpgrades = {150.0f, 250.0f, 400.0f, 600.0f, 800.0f};
constexpr int kWallSegments = 4;
constexpr float kWallHeight = 2.4f;
constexpr float kWallDepth = 1.0f;

// The position is local to the parent; with a null parent the object is a root and the position is
// in world space.
GameObject* At(const char* name, GameObject* parent, glm::vec3 position) {
  GameObject* go = eng::World::Create(name, parent);
  go->transform().localPosition = position;
  return go;
}

// A shape that physics can throw: a solid box and a kinematic body, so it stands until let go and
// then lands on the ground.
eng::Rigidbody* Loose(const char* name, GameObject* parent, glm::vec3 position, glm::vec3 scale,
                      glm::vec4 colour) {
  GameObject* go = Shape(name, parent, PrimitiveShape::Box, position, scale, colour);
  go->AddComponent<eng::BoxCollider>();  // unit box, scaled with the shape
  auto* body = go->AddComponent<eng::Rigidbody>();
  body->isKinematic = true;
  body->mass = 20.0f;
  return body;
}

// The gate: four boards stacked under the object tagged "Door", facing the field. Let go, the
// upper ones drop to the ground.
GameObject* BuildGate(GameObject* castle) {
  GameObject* gate = At("Gate", castle, {0.0f, 0.0f, kGateZ - kCastlePosition.z});
  gate->tag = "Door";
  // Board centres lie 1.25 m apart and each board is 1.2 m high, so 5 cm gaps separate them. They
  // stand at y 0.6, 1.85, 3.1 and 4.35, the lowest resting on the ground.
  for (int i = 0; i < 4; ++i)
    Loose("GateBoard", gate, {0.0f, 0.6f + 1.25f * static_cast<float>(i), 0.0f}, {4.0f, 1.2f, 0.4f}, kWood);
  return gate;
}

// The row is a root of its own, not a child of the castle, so its z is the world value kWallZ.
void BuildWalls() {
  GameObject* row = At("BreakableWalls", nullptr, {0.0f, 0.0f, kWallZ});
  const float width = kChokeGap / static_cast<float>(kWallSegments);
  for (int s = 0; s < kWallSegments; ++s) {
    // Centres the segments so that they fill the gap exactly: each is 22 / 4 = 5.5 m wide, at x
    // -8.25, -2.75, 2.75 and 8.25.
    const float x = -kChokeGap / 2.0f + width * (static_cast<float>(s) + 0.5f);
    GameObject* segment = At("Wall", row, {x, 0.0f, 0.0f});
    segment->tag = "BreakableWalls";
    // Solid, and no navigation obstacle: units walk into it and strike it.
    auto* box = segment->AddComponent<eng::BoxCollider>();
    box->size = {width, kWallHeight, kWallDepth};
    box->center = {0.0f, kWallHeight / 2.0f, 0.0f};
    auto* wall = segment->AddComponent<BreakableWalls>();
    wall->TotalHealth = kWallHealth;
    wall->UpgradeHealthValue = kWallUpgrades;
    // Three bricks wide, two high.
    const float brick = width / 3.0f;
    // Bricks are placed from the segment's centre: x -1.83, 0 and 1.83, y 0.6 and 1.8. Each is
    // made 8 cm narrower and 6 cm lower than its cell, which leaves visible joints and keeps
    // neighbours from touching.
    for (int row2 = 0; row2 < 2; ++row2)
      for (int col = 0; col < 3; ++col)
        wall->Walls.push_back(Loose("Brick", segment,
                                    {-width / 2.0f + brick * (static_cast<float>(col) + 0.5f),
                                     kWallHeight * (static_cast<float>(row2) + 0.5f) / 2.0f, 0.0f},
                                    {brick - 0.08f, kWallHeight / 2.0f - 0.06f, kWallDepth}, kBrick));
  }
}

// ---- the models per castle level (local to the castle's place) ------------------------------

void Banners(GameObject& root, int count) {
  for (int i = 0; i < count; ++i) {
    // Spreads the poles evenly from x -9 to 9: three stand at -9, 0 and 9. The max keeps a count
    // of one from dividing by zero; that pole would stand at -9.
    const float x = -9.0f + 18.0f * static_cast<float>(i) / static_cast<float>(std::max(count - 1, 1));
    Shape("Pole", &root, PrimitiveShape::Cylinder, {x, 9.5f, 0.0f}, {0.15f, 3.0f, 0.15f}, kWood);
    Shape("Banner", &root, PrimitiveShape::Box, {x + 0.6f, 10.3f, 0.0f}, {1.2f, 0.8f, 0.05f}, kBanner);
  }
}

// Builds a mirrored pair at -x and +x. The roof is 3 m high and centred 1.5 m above the tower's
// top, so its base sits on the tower whatever the height.
void Towers(GameObject& root, float x, float height) {
  for (float side : {-1.0f, 1.0f}) {
    Shape("Tower", &root, PrimitiveShape::Cylinder, {side * x, height / 2.0f, 1.5f}, {3.5f, height, 3.5f},
          kStone);
    Shape("Roof", &root, PrimitiveShape::Cone, {side * x, height + 1.5f, 1.5f}, {4.2f, 3.0f, 4.2f}, kRoof);
  }
}

// The order is the castle level order, and CastleModelTemplates passes it on to the visual
// handler. A new level belongs at its place in this list, not simply anywhere.
const std::vector<eng::Template>& ModelTemplates() {
  static const std::vector<eng::Template> models = {
      {"CastleLevel1", [](GameObject& root) { Banners(root, 2); }},
      {"CastleLevel2",
       [](GameObject& root) {
         Banners(root, 3);
         Towers(root, 7.0f, 10.0f);
       }},
      {"CastleLevel3",
       [](GameObject& root) {
         Banners(root, 4);
         Towers(root, 7.0f, 12.0f);
         Shape("Keep", &root, PrimitiveShape::Box, {0.0f, 8.0f, 2.0f}, {6.0f, 16.0f, 5.0f}, kStone);
         Shape("KeepRoof", &root, PrimitiveShape::Cone, {0.0f, 18.0f, 2.0f}, {7.0f, 4.0f, 6.0f}, kRoof);
       }},
      {"CastleLevel4",
       [](GameObject& root) {
         Banners(root, 5);
         Towers(root, 7.0f, 13.0f);
         Shape("Keep", &root, PrimitiveShape::Box, {0.0f, 9.0f, 2.0f}, {6.0f, 18.0f, 5.0f}, kStone);
         Shape("KeepRoof", &root, PrimitiveShape::Cone, {0.0f, 20.0f, 2.0f}, {7.0f, 4.0f, 6.0f}, kGold);
       }},
  };
  return models;
}

// A root of the scene being built (or of the active scene) by name.
GameObject* Root(std::string_view name) {
  eng::Scene* scene = eng::World::BuildTarget();
  if (!scene) scene = eng::SceneManager::GetActiveScene();
  if (!scene) return nullptr;
  // Looks at top-level objects only and returns the first match; a nested object with the same
  // name is not found.
  for (GameObject* go : scene->GetRootGameObjects())
    if (go->name == name) return go;
  return nullptr;
}

}  // namespace

// The names are taken from the templates themselves, so the handler's list cannot drift from what
// is registered. They are available even before registration.
const std::vector<std::string>& CastleModelTemplates() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const eng::Template& t : ModelTemplates()) out.push_back(t.name);
    return out;
  }();
  return names;
}

// Everything but the walls hangs under the castle root. The battlefield constants are world
// positions, so kCastlePosition is subtracted to make them local: the gate at z 47.2 ends up at
// 47.2 - 52 = -4.8.
void BuildCastle() {
  GameObject* root = At("Castle", nullptr, kCastlePosition);
  auto* castle = root->AddComponent<CastleContoller>();

  // The castle's body, which the enemies' smash finds by its tag.
  GameObject* body = At("CastleBody", root, {0.0f, 0.0f, 0.0f});
  body->tag = "Castle";
  auto* bodyBox = body->AddComponent<eng::BoxCollider>();
  // Spans z 48 to 55 in the world, so its front stays behind the gate boards at 47.2 and does not
  // cover them.
  bodyBox->size = {24.0f, 8.0f, 7.0f};
  bodyBox->center = {0.0f, 4.0f, -0.5f};

  GameObject* gate = BuildGate(root);

  // Units walk into this in front of the gate and strike it.
  GameObject* trigger =
      At("GateTrigger", root, {0.0f, 0.0f, kCastleRoomFront + kGateTriggerDepth / 2.0f - kCastlePosition.z});
  // Centred at world z 45.6 and 3.2 m deep, it reaches from the castle room's front at 44 to the
  // gate's plane at 47.2. It must stay a trigger, or it would be a solid block in front of the
  // gate.
  auto* triggerBox = trigger->AddComponent<eng::BoxCollider>();
  triggerBox->isTrigger = true;
  triggerBox->size = {6.0f, 3.0f, kGateTriggerDepth};
  triggerBox->center = {0.0f, 1.5f, 0.0f};
  trigger->AddComponent<CastleGate>();

  castle->IndoorPoint = At("IndoorPoint", root, kIndoorPoint - kCastlePosition);

  // Outside, over the rocks, looking at the gate; the castle's fall raises it above the battle's
  // cameras.
  GameObject* camera = At("DoorCamera", root, glm::vec3(0.0f, 6.0f, kChokeZ + 2.0f) - kCastlePosition);
  auto* doorCamera = camera->AddComponent<eng::VirtualCamera>();
  // Aims at the gate's parent object, which has no body of its own, so the target stays put when
  // the boards fall.
  doorCamera->lookAt = gate;
  doorCamera->SetPriority(0);
  castle->DoorVCam = doorCamera;

  BuildWalls();
}

void BuildCastleVisuals() {
  for (const eng::Template& t : ModelTemplates()) eng::Templates::Register(t);
  GameObject* base = nullptr;
  // Only a root named "Scenery" is searched. If it or its castle is missing, the fallback below
  // creates a base at the same place, so the code after it can rely on a non-null base.
  if (GameObject* scenery = Root("Scenery")) base = scenery->Find("Castle");
  if (!base) {
    eng::log::Warning("BuildCastleVisuals: no Scenery/Castle; the castle models stand on their own");
    base = At("Castle", nullptr, kCastlePosition);
  }
  GameObject* parent = At("LevelModel", base, {0.0f, 0.0f, 0.0f});

  GameObject* visuals = eng::World::Create("CastleVisuals");
  // The effect hangs under the visuals root, which is left at the origin, so this local position
  // is also the world one.
  GameObject* fx = At("LevelUpFX", visuals, kCastlePosition + glm::vec3(0.0f, 6.0f, -4.0f));
  auto* sparkle = fx->AddComponent<eng::ParticleSystem>();
  // Looping together with playOnEnable makes the active flag the only switch needed: activating
  // the object starts the sparkle, which then keeps running.
  sparkle->loop = true;
  sparkle->emissionRate = 40.0f;
  sparkle->playOnEnable = true;
  fx->SetActive(false);  // shown only during a level-up, with or without the handler
  auto* handler = visuals->AddComponent<CastleVisualHandler>();
  handler->CastleParent = parent;
  handler->Castles = CastleModelTemplates();
  handler->LevelUpFX = fx;
  // The bounce targets the base, not the level model. As LevelModel is a child of the base, it
  // follows any change to the base's transform.
  visuals->AddComponent<CastleLevelBounce>()->Target = base;
}

void BuildCastleHealth(GameObject& hud) {
  namespace ui = eng::ui;
  // The object names below form kCastleHealthPath, so renaming or re-nesting "CastleHealth",
  // "Value" or "Text" breaks lookups by that path.
  GameObject* panel = eng::World::Create("CastleHealth", &hud);
  auto* rect = panel->AddComponent<ui::RectTransform>();
  rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  // With pivot and anchors both in the top left corner, the offset is the panel's own corner: 20
  // units in and 50 down.
  rect->pivot = {0.0f, 1.0f};
  rect->anchoredPosition = {20.0f, -50.0f};
  rect->sizeDelta = {230.0f, 90.0f};
  auto* back = panel->AddComponent<ui::Image>();
  back->color = {0.08f, 0.1f, 0.16f, 0.75f};
  back->raycastTarget = false;

  GameObject* icon = eng::World::Create("Icon", panel);
  auto* iconRect = icon->AddComponent<ui::RectTransform>();
  iconRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  iconRect->anchoredPosition = {45.0f, 0.0f};
  iconRect->sizeDelta = {80.0f, 80.0f};
  auto* iconImage = icon->AddComponent<ui::Image>();
  iconImage->sprite = "CastleHeart";
  iconImage->color = {0.9f, 0.25f, 0.25f, 1.0f};
  iconImage->raycastTarget = false;

  GameObject* value = eng::World::Create("Value", panel);
  auto* valueRect = value->AddComponent<ui::RectTransform>();
  valueRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  valueRect->anchoredPosition = {40.0f, 0.0f};
  valueRect->sizeDelta = {140.0f, 80.0f};
  GameObject* label = eng::World::Create("Text", value);
  label->AddComponent<ui::RectTransform>()->Stretch();
  auto* text = label->AddComponent<ui::Text>();
  text->fontSize = 56;
  text->alignment = ui::Alignment::MiddleLeft;
  text->color = {1.0f, 1.0f, 1.0f, 1.0f};
  panel->AddComponent<CastleHealthBar>()->_counter = text;
}

}  // namespace content

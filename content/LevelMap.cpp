#include "content/LevelMap.h"

#include <cmath>
#include <string>

#include "content/Motion.h"
#include "content/Shapes.h"
#include "core/LevelMapController.h"
#include "platform/render/Materials.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/FakeSliderProgress.h"
#include "screens/LevelMapVisualController.h"
#include "screens/LevelSlot.h"

namespace content {
namespace {

using eng::GameObject;
using eng::PrimitiveShape;

// The path runs along +z: slot i at z = kFirstSlotZ + i * kSlotStep, swinging from side to side.
constexpr float kFirstSlotZ = -45.0f;
constexpr float kSlotStep = 10.0f;
constexpr float kSlotSwing = 4.0f;  // x of the slots, alternately left and right
constexpr float kSlotTop = 0.4f;    // the slot discs' height above the ground
// The camera stands this far behind and above the slot it shows, looking down at this pitch
// (degrees), so the slot is about 39 m ahead; the area-completed effect plays a little short of it.
constexpr glm::vec3 kCameraOffset{0.0f, 34.0f, -20.0f};
constexpr float kCameraPitch = 60.0f;
constexpr float kEffectDistance = 34.0f;

glm::vec3 SlotPosition(int i) {
  const float x = (i % 2 == 0 ? -1.0f : 1.0f) * kSlotSwing;
  return {x, kSlotTop * 0.5f, kFirstSlotZ + kSlotStep * static_cast<float>(i)};
}

struct MapCloud {
  float height, z, seconds, delay;
};
constexpr MapCloud kMapClouds[] = {{18.0f, 20.0f, 40.0f, 0.0f}, {22.0f, 55.0f, 55.0f, 8.0f}};
constexpr float kCloudReach = 45.0f;
constexpr glm::vec4 kCloud{1.0f, 1.0f, 1.0f, 0.85f};

// A slot: a disc in one of three looks and its number in the world above it.
LevelSlot* BuildSlot(GameObject* parent, int i) {
  GameObject* slot = eng::CreateGameObject(std::string("Slot").append(std::to_string(i)), parent);
  slot->transform().localPosition = SlotPosition(i);
  GameObject* disc = Shape("Visual", slot, PrimitiveShape::Cylinder, {0, 0, 0}, {4.0f, kSlotTop, 4.0f},
                           {1.0f, 1.0f, 1.0f, 1.0f});
  // The label: a small world-space canvas at the slot's front edge, wherever the camera is.
  GameObject* label = eng::CreateGameObject("Label", slot);
  auto* canvas = label->AddComponent<eng::ui::Canvas>();
  canvas->worldSpace = true;
  canvas->sortingOrder = 5;
  canvas->followOffset = {0.0f, 0.4f, -2.8f};
  label->AddComponent<eng::ui::RectTransform>()->sizeDelta = {160.0f, 90.0f};
  GameObject* textObject = eng::CreateGameObject("Text", label);
  textObject->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* text = textObject->AddComponent<eng::ui::Text>();
  text->fontSize = 56;
  text->alignment = eng::ui::Alignment::MiddleCenter;
  text->text = std::to_string(i + 1);

  auto* view = slot->AddComponent<LevelSlot>();
  view->_visual = disc->GetComponent<eng::Renderer>();
  view->_levelText = text;
  view->_selectMat = kSlotSelectedMaterial;
  view->_unselectedMat = kSlotUnselectedMaterial;
  view->_passedMat = kSlotPassedMaterial;
  view->FillIn(false, i + 1, false);
  return view;
}

// The stretch of path from one slot to the next: a flat plank between their centres.
void BuildPathPiece(GameObject* parent, int i) {
  const glm::vec3 a = SlotPosition(i);
  const glm::vec3 b = SlotPosition(i + 1);
  const glm::vec3 mid = (a + b) * 0.5f;
  const glm::vec3 d = b - a;
  GameObject* piece = Shape(std::string("Path").append(std::to_string(i)).c_str(), parent,
                            PrimitiveShape::Box, {mid.x, 0.05f, mid.z},
                            {2.5f, 0.1f, glm::length(glm::vec2(d.x, d.z))}, {0.75f, 0.65f, 0.45f, 1.0f});
  piece->transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
}

// The area-completed effect: a chest with a burst of sparks, carried by the camera just short of
// the slot it looks at, so it plays wherever the map stands when the area ends.
GameObject* BuildAreaEffect(GameObject* camera) {
  GameObject* effect = eng::CreateGameObject("AreaCompletedEffect", camera);
  effect->transform().localPosition = {0.0f, 0.0f, kEffectDistance};
  effect->transform().SetLocalEulerAngles({-kCameraPitch, 0.0f, 0.0f});  // stands upright
  Shape("Chest", effect, PrimitiveShape::Box, {0, 0.6f, 0}, {2.4f, 1.4f, 1.6f}, {0.55f, 0.33f, 0.15f, 1.0f});
  GameObject* lid = Shape("Lid", effect, PrimitiveShape::Box, {0, 1.45f, 0}, {2.5f, 0.3f, 1.7f},
                          {0.95f, 0.75f, 0.2f, 1.0f});
  AddWobble(*lid);
  auto* sparks = effect->AddComponent<eng::ParticleSystem>();
  sparks->duration = 2.0f;
  sparks->loop = true;
  sparks->startLifetime = 1.2f;
  sparks->emissionRate = 30.0f;
  sparks->playOnEnable = true;
  effect->SetActive(false);
  return effect;
}

}  // namespace

void BuildLevelMap(eng::Scene&) {
  eng::Materials::Define(kSlotSelectedMaterial, {1.0f, 0.82f, 0.2f, 1.0f});
  eng::Materials::Define(kSlotUnselectedMaterial, {0.55f, 0.58f, 0.66f, 1.0f});
  eng::Materials::Define(kSlotPassedMaterial, {0.45f, 0.75f, 1.0f, 1.0f});

  // The camera looks down the path at slot 0 from behind; the map view keeps this offset.
  GameObject* camera = eng::CreateGameObject("MapCamera");
  camera->transform().localPosition = SlotPosition(0) + kCameraOffset;
  camera->transform().SetEulerAngles({kCameraPitch, 0.0f, 0.0f});
  camera->AddComponent<eng::VirtualCamera>()->SetPriority(10);

  GameObject* ground =
      Shape("MapGround", nullptr, PrimitiveShape::Plane, {0, 0, 0}, {80, 1, 160}, {0.35f, 0.6f, 0.3f, 1.0f});
  GameObject* path = eng::CreateGameObject("MapPath");
  for (int i = 0; i + 1 < LevelMapVisualController::kLevelsPerArea; ++i) BuildPathPiece(path, i);

  GameObject* root = eng::CreateGameObject("LevelMapVisualController");
  auto* view = root->AddComponent<LevelMapVisualController>();
  GameObject* slots = eng::CreateGameObject("Slots", root);
  for (int i = 0; i < view->NumberOfSlots; ++i) view->_allSlots.emplace_back(BuildSlot(slots, i));
  // The arrow over the current level: the view places "Arrow"; its cone, tip down, drops in with a
  // bounce each time the map shows again.
  GameObject* arrow = eng::CreateGameObject("Arrow", root);
  arrow->transform().localPosition = SlotPosition(0) + glm::vec3(0.0f, 2.5f, 0.0f);
  GameObject* pointer = Shape("Pointer", arrow, PrimitiveShape::Cone, {0.0f, 0.0f, 0.0f}, {1.4f, 2.2f, 1.4f},
                              {0.9f, 0.15f, 0.12f, 1.0f});
  pointer->transform().SetEulerAngles({180.0f, 0.0f, 0.0f});
  AddArrowBounce(*pointer, {0.0f, 3.0f, 0.0f});
  view->_arrowVisual = arrow;
  view->_levelMapCamera = camera;
  view->_ChestEffects = BuildAreaEffect(camera);

  // Clouds drifting over the map, high above the path.
  GameObject* sky = eng::CreateGameObject("MapSky");
  for (const MapCloud& c : kMapClouds) {
    GameObject* cloud = eng::CreateGameObject("Cloud", sky);
    Shape("Puff", cloud, PrimitiveShape::Sphere, {0.0f, 0.0f, 0.0f}, {8.0f, 1.6f, 5.0f}, kCloud);
    Shape("Puff", cloud, PrimitiveShape::Sphere, {-3.0f, -0.3f, 0.4f}, {5.0f, 1.3f, 3.5f}, kCloud);
    AddCloudDrift(*cloud, {-kCloudReach, c.height, c.z}, {kCloudReach, c.height, c.z}, c.seconds, c.delay);
  }

  auto* controller = eng::CreateGameObject("LevelMapController")->AddComponent<LevelMapController>();
  controller->_mapCamera = camera;
  controller->_LevelMapObjects = {ground, path, root, sky};
}

void BuildLoadingBar(GameObject& overlay, eng::ui::CanvasGroup* group) {
  GameObject* bar = eng::CreateGameObject("LoadingBar", &overlay);
  auto* rect = bar->AddComponent<eng::ui::RectTransform>();
  rect->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
  rect->sizeDelta = {760.0f, 48.0f};
  auto* back = bar->AddComponent<eng::ui::Image>();
  back->color = {0.02f, 0.03f, 0.06f, 1.0f};
  back->raycastTarget = false;

  GameObject* fillObject = eng::CreateGameObject("Fill", bar);
  fillObject->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* fill = fillObject->AddComponent<eng::ui::Image>();
  fill->color = {0.95f, 0.75f, 0.2f, 1.0f};
  fill->fillMethod = eng::ui::Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  fill->raycastTarget = false;

  GameObject* textObject = eng::CreateGameObject("Text", bar);
  auto* textRect = textObject->AddComponent<eng::ui::RectTransform>();
  textRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  textRect->pivot = {0.5f, 0.0f};
  textRect->anchoredPosition = {0.0f, 12.0f};
  textRect->sizeDelta = {0.0f, 60.0f};
  auto* text = textObject->AddComponent<eng::ui::Text>();
  text->fontSize = 40;
  text->alignment = eng::ui::Alignment::MiddleCenter;
  text->text = "加载中  0%";

  auto* progress = bar->AddComponent<FakeSliderProgress>();
  progress->Fill = fill;
  progress->Text = text;
  progress->parentCanvas = group;
}

}  // namespace content

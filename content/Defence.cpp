/*
 * Sets up the battle's defence card offer: the templates for the card view and the obstacles, and
 * the DefenceManager with its canvas, label and card slots. The two public functions meet only
 * through template names, since the manager holds the card view's name and not the view.
 * RegisterDefenceTemplates must therefore have run before a card is created from that name. The
 * card itself comes from the booster screen's BuildCardView, so a change there alters both
 * screens.
 */
#include "content/Defence.h"

#include <glm/glm.hpp>

#include "battle/DefenceContent.h"
#include "battle/DefenceManager.h"
#include "cards/Card.h"
#include "content/BoosterScreen.h"
#include "content/Shapes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

using eng::GameObject;
namespace ui = eng::ui;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Anchors at the parent's centre, so pos is an offset from there and size is the full size,
// whatever the parent's own size.
ui::RectTransform* Rect(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
  GameObject* go = eng::CreateGameObject(name, parent);
  auto* rect = go->AddComponent<ui::RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->anchoredPosition = pos;
  rect->sizeDelta = size;
  return rect;
}

ui::Text* TextIn(GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size, int fontSize) {
  auto* text = Rect(name, parent, pos, size)->gameObject()->AddComponent<ui::Text>();
  text->fontSize = fontSize;
  text->alignment = ui::Alignment::MiddleCenter;
  text->color = kWhite;
  return text;
}

// One offered card, the booster screen's card view (300 x 440 canvas units); the whole card takes
// the tap.
void BuildDefenceCardView(GameObject& root) {
  auto* rect = root.AddComponent<ui::RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // BuildCardView sets no size on its root, so it has to be given here.
  rect->sizeDelta = {300.0f, 440.0f};
  content::BuildCardView(root);
}

// A piece standing on the battlefield: a solid box the units walk round.
void Piece(GameObject& root, glm::vec3 size, glm::vec4 colour) {
  // The shape and the collider are both raised by half the height, so the piece stands on the
  // ground at the root's position. The root is not scaled, so the collider needs the full size
  // here.
  Shape("Model", &root, eng::PrimitiveShape::Box, {0.0f, size.y * 0.5f, 0.0f}, size, colour);
  auto* box = root.AddComponent<eng::BoxCollider>();
  box->center = {0.0f, size.y * 0.5f, 0.0f};
  box->size = size;
}

}  // namespace

void RegisterDefenceTemplates() {
  eng::Templates::Register({"DefenceCardView", BuildDefenceCardView});
  // The obstacles the default cards place, in the gap before the breakable walls (z 41).
  eng::Templates::Register({"WoodenBarricade", [](GameObject& root) {
                              root.transform().localPosition = {0.0f, 0.0f, 30.0f};
                              Piece(root, {8.0f, 1.5f, 1.0f}, {0.55f, 0.38f, 0.2f, 1.0f});
                            }});
  eng::Templates::Register({"SpikedLogs", [](GameObject& root) {
                              root.transform().localPosition = {-6.0f, 0.0f, 26.0f};
                              Piece(root, {6.0f, 1.0f, 1.2f}, {0.45f, 0.3f, 0.15f, 1.0f});
                            }});
  // The stone wall covers x -7 to 7, which leaves 4 m on either side within the 22 m choke gap for
  // units to pass. The three obstacles stand at z 26, 30 and 34, so they do not overlap one
  // another.
  eng::Templates::Register({"StoneWall", [](GameObject& root) {
                              root.transform().localPosition = {0.0f, 0.0f, 34.0f};
                              Piece(root, {14.0f, 2.5f, 1.5f}, {0.55f, 0.55f, 0.58f, 1.0f});
                            }});
}

void BuildDefence() {
  GameObject* root = eng::CreateGameObject("DefenceManager");
  root->AddComponent<ui::RectTransform>()->Stretch();
  // Above the HUD (10) and the screens (100): the offered cards stay tappable during a battle.
  root->AddComponent<ui::Canvas>()->sortingOrder = 150;
  auto* dim = root->AddComponent<ui::Image>();
  dim->color = {0.0f, 0.0f, 0.0f, 0.0f};
  dim->raycastTarget = false;  // the dim never takes a touch
  auto* manager = root->AddComponent<DefenceManager>();
  manager->Dim = dim;
  // Must match the name registered in RegisterDefenceTemplates.
  manager->_cardTemplate = "DefenceCardView";

  ui::Text* label = TextIn(root, "LabelText", {0.0f, 420.0f}, {900.0f, 100.0f}, 60);
  label->text = "Choose a defence";
  // The label starts hidden in two ways, with zero alpha here and zero height in the scale below;
  // both must be raised before it can be seen.
  label->color = {1.0f, 0.85f, 0.3f, 0.0f};
  label->transform().localScale = {1.0f, 0.0f, 1.0f};
  manager->LabelText = label;

  // Left, middle, right; the side cards lean outwards.
  GameObject* slots = eng::CreateGameObject("Slots", root);
  slots->AddComponent<ui::RectTransform>()->Stretch();
  // Cards are 300 wide, so centres 340 apart leave gaps of 40 before the lean.
  const float x[] = {-340.0f, 0.0f, 340.0f};
  const float lean[] = {6.0f, 0.0f, -6.0f};
  const char* names[] = {"Slot0", "Slot1", "Slot2"};
  for (int i = 0; i < 3; ++i) {
    ui::RectTransform* slot = Rect(names[i], slots, {x[i], i == 1 ? 40.0f : 0.0f}, {300.0f, 420.0f});
    slot->transform().SetLocalEulerAngles({0.0f, 0.0f, lean[i]});
    manager->RefPosition.push_back(slot);
  }
  // Comes last, when the manager already has its slots, label and card template.
  battle::DefenceCards::ApplyTo(battle::LoadDefenceCards(), *manager);
}

}  // namespace content

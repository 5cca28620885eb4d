#include "content/Enemies.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/Target.h"
#include "content/Shapes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/BakedClipPlayer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace content {
namespace {

using eng::GameObject;
using eng::PrimitiveShape;

// A part of a unit's look, in world metres as the unit stands at its kind's scale.
// A walking kind. The template is authored for the kind's ScaleModifier (the generator scales
// the template to it), so world sizes are divided by it here: a Thief at scale 1 stands 1.3 m
// tall, a Base at 0.55 stands 1.8 m.
struct Walker {
  const char* kind;
  EnemyType type;
  float scale;  // the kind's ScaleModifier
  float speed;  // the agent's speed until the unit's stats set it
  float height;
  float width;
  glm::vec4 colour;  // the body's; the first renderer
  std::vector<Part> parts;
  float attackTime = 1.0f;  // seconds between blows on the gate
  // Played by a baked clip player instead of a state machine. Baked kinds stand at scale 1 in
  // the revamped look, so only kinds authored for scale 1 are baked.
  bool baked = false;
};

constexpr glm::vec4 kSkin{0.86f, 0.7f, 0.55f, 1.0f};
constexpr glm::vec4 kSteel{0.78f, 0.8f, 0.84f, 1.0f};
constexpr glm::vec4 kGold{0.95f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 kWood{0.45f, 0.3f, 0.15f, 1.0f};

const std::vector<Walker>& Walkers() {
  static const std::vector<Walker> walkers{
      {"Base",
       EnemyType::Base,
       0.55f,
       3.0f,
       1.8f,
       0.8f,
       {0.66f, 0.52f, 0.36f, 1.0f},
       {{"Head", PrimitiveShape::Sphere, {0.0f, 1.65f, 0.0f}, glm::vec3(0.45f), kSkin}},
       1.0f},
      {"Sword",
       EnemyType::Sword,
       0.75f,
       2.5f,
       1.9f,
       0.85f,
       {0.75f, 0.18f, 0.16f, 1.0f},
       {{"Head", PrimitiveShape::Sphere, {0.0f, 1.75f, 0.0f}, glm::vec3(0.45f), kSkin},
        {"Sword", PrimitiveShape::Box, {0.55f, 1.1f, 0.3f}, {0.08f, 1.1f, 0.12f}, kSteel}},
       1.0f},
      // Wide: a tall shield carried ahead.
      {"Shield",
       EnemyType::Shield,
       1.0f,
       2.5f,
       2.0f,
       0.9f,
       {0.2f, 0.34f, 0.75f, 1.0f},
       {{"Head", PrimitiveShape::Sphere, {0.0f, 1.85f, 0.0f}, glm::vec3(0.45f), kSkin},
        {"Shield", PrimitiveShape::Box, {0.0f, 1.0f, 0.6f}, {1.9f, 1.7f, 0.15f}, {0.3f, 0.45f, 0.9f, 1.0f}}},
       1.2f,
       true},
      // Bulky and grey, with a helmet.
      {"Armor",
       EnemyType::Armor,
       0.5f,
       2.5f,
       2.0f,
       1.15f,
       {0.5f, 0.53f, 0.58f, 1.0f},
       {{"Helmet", PrimitiveShape::Sphere, {0.0f, 1.9f, 0.0f}, glm::vec3(0.6f), kSteel}},
       1.2f},
      // Small and slim, hooded.
      {"Thief",
       EnemyType::Thief,
       1.0f,
       5.0f,
       1.3f,
       0.55f,
       {0.16f, 0.4f, 0.22f, 1.0f},
       {{"Hood", PrimitiveShape::Cone, {0.0f, 1.3f, 0.0f}, {0.45f, 0.4f, 0.45f}, {0.1f, 0.25f, 0.14f, 1.0f}}},
       0.8f,
       true},
      // Big, with a club.
      {"Giant",
       EnemyType::Giant,
       2.0f,
       2.0f,
       4.2f,
       2.0f,
       {0.55f, 0.46f, 0.22f, 1.0f},
       {{"Head", PrimitiveShape::Sphere, {0.0f, 4.0f, 0.0f}, glm::vec3(1.0f), {0.6f, 0.55f, 0.4f, 1.0f}},
        {"Club", PrimitiveShape::Cylinder, {1.25f, 2.2f, 0.5f}, {0.4f, 2.4f, 0.4f}, kWood}},
       1.5f},
      // Large and dark, crowned.
      {"Boss1",
       EnemyType::Boss1,
       3.5f,
       2.5f,
       6.5f,
       3.2f,
       {0.16f, 0.07f, 0.2f, 1.0f},
       {{"Head", PrimitiveShape::Sphere, {0.0f, 6.2f, 0.0f}, glm::vec3(1.5f), {0.22f, 0.1f, 0.26f, 1.0f}},
        {"Crown", PrimitiveShape::Cone, {0.0f, 7.2f, 0.0f}, {1.2f, 0.9f, 1.2f}, kGold}},
       2.0f},
      {"Boss2",
       EnemyType::Boss2,
       3.5f,
       3.0f,
       5.5f,
       2.8f,
       {0.3f, 0.05f, 0.06f, 1.0f},
       {{"Head", PrimitiveShape::Sphere, {0.0f, 5.3f, 0.0f}, glm::vec3(1.3f), {0.36f, 0.08f, 0.08f, 1.0f}},
        {"Crown", PrimitiveShape::Cone, {0.0f, 6.2f, 0.0f}, {1.0f, 0.8f, 1.0f}, kGold}},
       2.0f},
  };
  return walkers;
}

// The walking kinds' state machine, shared by every clone: walk, strike (while "ShouldAttack"),
// die (once "IsDead"), and the states played directly.
std::shared_ptr<const eng::AnimatorController> WalkerController() {
  static const std::shared_ptr<const eng::AnimatorController> controller = [] {
    auto c = MakeController("Walk", {"ShouldAttack", "IsDead", "IsReached"},
                            {{"Walk", 1.0f, true},
                             {"Attack", 0.8f, true},
                             {"Idle", 1.0f, true},
                             {"Roar", 1.0f, false},
                             {"Dead", 1.2f, false}});
    using Mode = eng::AnimatorConditionMode;
    c->transitions = {{"any", "Dead", {{"IsDead", Mode::True}}},
                      {"Walk", "Attack", {{"ShouldAttack", Mode::True}}},
                      {"Idle", "Attack", {{"ShouldAttack", Mode::True}}},
                      {"Attack", "Walk", {{"ShouldAttack", Mode::False}}}};
    return c;
  }();
  return controller;
}

// The baked kinds' clips, by the indices the unit plays: 0 walks, then its death, the walk into
// the fallen castle, and the strike.
const std::vector<eng::BakedClip>& BakedClips() {
  static const std::vector<eng::BakedClip> clips{
      {"Walk", 1.0f, true}, {"Die", 1.2f}, {"Cheer", 1.0f, true}, {"Strike", 0.8f, true}};
  return clips;
}

// A health bar over the head: a world-space canvas with a slider and its fill, hidden until the
// unit is hit.
void AddHealthBar(GameObject& root, Target& unit, float height, float scale) {
  GameObject* bar = eng::World::Create("HealthBar", &root);
  bar->transform().localPosition = {0.0f, (height + 0.5f) / scale, 0.0f};
  auto* rect = bar->AddComponent<eng::ui::RectTransform>();
  rect->sizeDelta = {90.0f, 12.0f};
  bar->AddComponent<eng::ui::Canvas>()->worldSpace = true;
  auto* slider = bar->AddComponent<eng::ui::Slider>();
  slider->interactable = false;
  slider->SetValueWithoutNotify(1.0f);
  GameObject* fillObject = eng::World::Create("Fill", bar);
  fillObject->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* fill = fillObject->AddComponent<eng::ui::Image>();
  fill->fillMethod = eng::ui::Image::FillMethod::Horizontal;
  fill->color = {0.3f, 0.85f, 0.25f, 1.0f};
  fill->raycastTarget = false;
  bar->SetActive(false);
  unit.canvas = bar;
  unit.enemyHealth = slider;
  unit.fill = fill;
  unit.halfDamage = {1.0f, 0.65f, 0.1f, 1.0f};
  unit.fullDamage = {0.9f, 0.12f, 0.1f, 1.0f};
}

// The parts the battle's units will need: tag "Enemy", a kinematic body moved by navigation (so
// the unit's trigger meets the gate, walls and soldiers), a trigger box round the body, and a
// navigation agent that stays off until the unit's own behaviour walks it.
void BuildWalker(GameObject& root, const Walker& w) {
  root.tag = "Enemy";
  root.layer = 8;  // battlefield::kEnemyLayer, which the turret aims at
  eng::Renderer* look = AddPart(root,
                                {"Body",
                                 PrimitiveShape::Capsule,
                                 {0.0f, w.height / 2.0f, 0.0f},
                                 {w.width, w.height, w.width},
                                 w.colour},
                                w.scale);
  for (const Part& part : w.parts) AddPart(root, part, w.scale);

  auto* body = root.AddComponent<eng::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* trigger = root.AddComponent<eng::BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = glm::vec3(w.width, w.height, w.width) / w.scale;
  trigger->center = {0.0f, w.height / 2.0f / w.scale, 0.0f};
  auto* agent = root.AddComponent<eng::NavMeshAgent>();
  agent->speed = w.speed;
  agent->SetEnabled(false);

  auto* unit = root.AddComponent<Target>();
  unit->_enemyType = w.type;
  unit->renderer = look;
  unit->DeadMaterial = "Dead";
  unit->AttackAnimationTime = w.attackTime;
  unit->rb = body;
  if (w.baked) {
    auto* baked = root.AddComponent<eng::BakedClipPlayer>();
    baked->SetClips(BakedClips());
    unit->bakedAnimator = baked;
  } else {
    auto* animator = root.AddComponent<eng::Animator>();
    animator->SetController(WalkerController());
    unit->anim = animator;
  }
  AddHealthBar(root, *unit, w.height, w.scale);
}

// The balloon floats (the generator raises it 5 m) and carries its bomb under the basket. Its
// built-in scale is 200, so its parts are authored 200 times smaller than they stand.
void BuildBalloon(GameObject& root) {
  constexpr float kScale = 200.0f;
  root.tag = "Baloon";
  root.layer = 8;  // battlefield::kEnemyLayer, which the turret aims at
  AddPart(root,
          {"Envelope",
           PrimitiveShape::Sphere,
           {0.0f, 2.6f, 0.0f},
           {2.8f, 3.2f, 2.8f},
           {0.85f, 0.25f, 0.2f, 1.0f}},
          kScale);
  AddPart(root, {"Basket", PrimitiveShape::Box, {0.0f, 0.45f, 0.0f}, glm::vec3(0.8f), kWood}, kScale);
  auto* body = root.AddComponent<eng::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* hit = root.AddComponent<eng::SphereCollider>();
  hit->isTrigger = true;
  hit->radius = 1.6f / kScale;
  hit->center = {0.0f, 2.6f / kScale, 0.0f};

  // The bomb falls when it is let go: a body of its own, held until then.
  GameObject* bomb = eng::World::Create("Bomb", &root);
  bomb->transform().localPosition = glm::vec3(0.0f, -0.2f, 0.0f) / kScale;
  bomb->transform().localScale = glm::vec3(0.5f) / kScale;
  auto* bombLook = bomb->AddComponent<eng::Renderer>();
  bombLook->shape = PrimitiveShape::Sphere;
  bombLook->color = {0.08f, 0.08f, 0.08f, 1.0f};
  auto* bombBody = bomb->AddComponent<eng::Rigidbody>();
  bombBody->isKinematic = true;
  bomb->AddComponent<eng::SphereCollider>();
}

}  // namespace

void RegisterEnemyTemplates() {
  for (const Walker& walker : Walkers())
    eng::Templates::Register(
        {std::string("Enemy_") + walker.kind, [&walker](GameObject& root) { BuildWalker(root, walker); }});
  eng::Templates::Register({"Enemy_Baloon", BuildBalloon});
}

}  // namespace content

/*
 * Describes the soldiers, the soldier posts and the card groups in constant tables, and registers
 * one template for each entry, plus one for the arrow. BuildSoldier makes a single soldier from
 * its Kind. BuildPost and BuildGroup find that soldier's template by name and instantiate it under
 * their own root, then adjust each instance, so the soldier templates must be registered by the
 * time a post or group is built. The registered builders keep references into the tables, which
 * therefore have to live for the whole run.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/CardSoldierGroup.h"
#include "battle/Soldier.h"
#include "battle/SoldierArrow.h"
#include "battle/SoldierUpgradation.h"
#include "content/Shapes.h"
#include "content/SoldierTemplates.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/BakedClipPlayer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedRenderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace content {
namespace {

using eng::GameObject;
using eng::PrimitiveShape;

// The defenders wear blue, so they read apart from the attackers on the field.
constexpr glm::vec4 kBlue{0.18f, 0.38f, 0.92f, 1.0f};
constexpr glm::vec4 kDarkBlue{0.1f, 0.2f, 0.6f, 1.0f};
constexpr glm::vec4 kSkin{0.86f, 0.7f, 0.55f, 1.0f};
constexpr glm::vec4 kSteel{0.8f, 0.82f, 0.86f, 1.0f};
constexpr glm::vec4 kWood{0.5f, 0.34f, 0.18f, 1.0f};
constexpr glm::vec4 kGold{0.95f, 0.78f, 0.22f, 1.0f};

// One upgrade step of a post's soldier.
struct Step {
  // In Posts the first step of each post repeats the health and damage of the soldier's Kind (120
  // and 20 for the sword man), so step 0 matches a soldier as built. A change to one table needs
  // the same change in the other.
  int health;
  int damage;
  float scale;
  const char* material;  // "" keeps the current one
};

// What differs between the single soldiers. BuildSoldier adds what they share, such as the body,
// the head and the trigger.
struct Kind {
  std::string_view templateName;
  // Decides how the soldier is animated: Archer gets baked clips and a launch point, the other
  // types get the shared state machine. Two kinds may have the same type, as the shield man is
  // entered as a SwordMan; templateName tells them apart.
  SoldierType type;
  float health;
  float damage;
  float reach;  // the trigger's radius, metres
  // The body, the head and the trigger's centre are derived from this. The parts below have fixed
  // positions, so they need moving by hand when it changes.
  float height;
  glm::vec4 colour;
  std::vector<Part> parts;
  // Gives the soldier a navigation agent and sets IsHero. It comes last with a default, so that
  // the other rows can leave it out.
  bool hero = false;
};

// The list is built at the first call and not changed afterwards, so references to its entries
// stay valid. RegisterSoldierTemplates depends on that.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds{
      // A short blade held at the side.
      {kSwordMan,
       SoldierType::SwordMan,
       120.0f,
       20.0f,
       1.6f,
       1.8f,
       kBlue,
       {{"Sword", PrimitiveShape::Box, {0.5f, 1.0f, 0.35f}, {0.08f, 0.9f, 0.1f}, kSteel}}},
      // A spear taller than the man, held upright.
      {kSpearMan,
       SoldierType::SpearMan,
       100.0f,
       25.0f,
       2.2f,
       1.8f,
       kBlue,
       {{"Spear", PrimitiveShape::Cylinder, {0.45f, 1.3f, 0.2f}, {0.07f, 2.6f, 0.07f}, kWood},
        {"SpearHead", PrimitiveShape::Cone, {0.45f, 2.7f, 0.2f}, {0.16f, 0.3f, 0.16f}, kSteel}}},
      // A wide shield carried ahead: more health, lighter blows.
      {kShieldMan,
       SoldierType::SwordMan,
       250.0f,
       10.0f,
       1.6f,
       1.9f,
       kDarkBlue,
       {{"Shield",
         PrimitiveShape::Box,
         {0.0f, 0.95f, 0.5f},
         {1.1f, 1.3f, 0.12f},
         {0.25f, 0.45f, 0.95f, 1.0f}}}},
      // A bow, shooting from afar: the trigger is its range.
      {kArcher,
       SoldierType::Archer,
       60.0f,
       15.0f,
       9.0f,
       1.75f,
       kBlue,
       {{"Bow", PrimitiveShape::Box, {0.4f, 1.2f, 0.3f}, {0.06f, 1.2f, 0.2f}, kWood},
        {"Hood", PrimitiveShape::Cone, {0.0f, 1.75f, 0.0f}, {0.45f, 0.4f, 0.45f}, kDarkBlue}}},
      // Tall, crowned, with a long blade: walks to the nearest unit once the battle runs.
      {kHero,
       SoldierType::Hero,
       400.0f,
       40.0f,
       1.8f,
       2.3f,
       kBlue,
       {{"Crown", PrimitiveShape::Cone, {0.0f, 2.45f, 0.0f}, {0.5f, 0.35f, 0.5f}, kGold},
        {"Blade", PrimitiveShape::Box, {0.55f, 1.3f, 0.4f}, {0.1f, 1.3f, 0.12f}, kGold}},
       true},
  };
  return kinds;
}

// The melee kinds' and the hero's state machine: idle, strike while "ShouldAttack", walk while
// "ShouldWalk", die once "IsDead".
std::shared_ptr<const eng::AnimatorController> SoldierController() {
  // One controller serves every soldier that is not an archer. It is const once built, so no
  // soldier can alter the machine for the others.
  static const std::shared_ptr<const eng::AnimatorController> controller = [] {
    auto c = MakeController(
        "Idle", {"ShouldAttack", "ShouldWalk", "IsDead"},
        {{"Idle", 1.0f, true}, {"Attack", 0.8f, true}, {"Walk", 1.0f, true}, {"Dead", 1.2f, false}});
    using Mode = eng::AnimatorConditionMode;
    // The name "any" is not among the states above; it lets death cut in whatever state is
    // current, and no transition leads out of Dead. There is no direct way from Attack to Walk
    // either: a soldier that stops striking returns to Idle and starts walking from there.
    c->transitions = {{"any", "Dead", {{"IsDead", Mode::True}}},
                      {"Idle", "Attack", {{"ShouldAttack", Mode::True}}},
                      {"Walk", "Attack", {{"ShouldAttack", Mode::True}}},
                      {"Attack", "Idle", {{"ShouldAttack", Mode::False}}},
                      {"Idle", "Walk", {{"ShouldWalk", Mode::True}}},
                      {"Walk", "Idle", {{"ShouldWalk", Mode::False}}}};
    return c;
  }();
  return controller;
}

// The archers' baked clips, by the indices the soldier plays: idle, shoot, die.
const std::vector<eng::BakedClip>& ArcherClips() {
  // The order matters, because BuildSoldier stores 0, 1 and 2 as the idle, attack and dead
  // animations. A clip inserted in the middle would shift the ones after it.
  static const std::vector<eng::BakedClip> clips{{"Idle", 1.0f, true}, {"Shoot", 0.8f}, {"Die", 1.2f}};
  return clips;
}

// The physics body and the renderer are made before the Soldier component, which is given pointers
// to them. The animation parts follow according to the type, and the hero's agent comes last.
void BuildSoldier(GameObject& root, const Kind& kind) {
  root.tag = "Soldier";
  auto* body = root.AddComponent<eng::Rigidbody>();
  body->isKinematic = true;  // the hero's agent moves it; nothing else does
  body->useGravity = false;
  auto* reach = root.AddComponent<eng::SphereCollider>();
  reach->isTrigger = true;
  reach->radius = kind.reach;
  // Raised to half the height, so the reach is measured from the middle of the body and not from
  // the feet.
  reach->center = {0.0f, kind.height / 2.0f, 0.0f};

  // The body is a skinned mesh, so a death gives it the dead material.
  GameObject* bodyObject = eng::World::Create("Body", &root);
  // The offset of 0.4 is half of the 0.8 used for the scale, so a centred mesh one unit tall
  // stands on the ground. At height 1.8 the body is 1.44 tall with its centre at 0.72, and the
  // head's centre is at 1.6.
  bodyObject->transform().localPosition = {0.0f, kind.height * 0.4f, 0.0f};
  bodyObject->transform().localScale = {0.7f, kind.height * 0.8f, 0.7f};
  auto* look = bodyObject->AddComponent<eng::SkinnedRenderer>();
  // The mesh goes by the template's name, so each kind asks for its own.
  look->mesh = std::string(kind.templateName);
  look->color = kind.colour;
  look->SetMaterial("Soldier");
  AddPart(root, {"Head", PrimitiveShape::Sphere, {0.0f, kind.height - 0.2f, 0.0f}, glm::vec3(0.4f), kSkin});
  for (const Part& part : kind.parts) AddPart(root, part);

  auto* soldier = root.AddComponent<Soldier>();
  soldier->SoldierTypes = kind.type;
  soldier->Health = kind.health;
  soldier->Damage = kind.damage;
  soldier->DeadMaterial = "Dead";
  soldier->renderer = look;
  soldier->OpponentsCanExit = kind.type == SoldierType::Archer;
  soldier->IsHero = kind.hero;
  // Just one of BakedAnimator and anim is set here, depending on the type.
  if (kind.type == SoldierType::Archer) {
    auto* baked = root.AddComponent<eng::BakedClipPlayer>();
    baked->SetClips(ArcherClips());
    soldier->BakedAnimator = baked;
    soldier->IdleAnimation = 0;
    soldier->AttackAnimation = 1;
    soldier->DeadAnimation = 2;
    // The launch point, at the bow; named after the arrow template.
    GameObject* launch = eng::World::Create(std::string(kSoldierArrow), &root);
    launch->transform().localPosition = {0.4f, 1.3f, 0.5f};
    // This points at the child made above, not at the registered arrow template; the two are
    // linked by sharing a name.
    soldier->ArrowTemplate = launch;
  } else {
    auto* animator = root.AddComponent<eng::Animator>();
    animator->SetController(SoldierController());
    soldier->anim = animator;
  }
  // For the other kinds agent and rb are left unset here.
  if (kind.hero) {
    auto* agent = root.AddComponent<eng::NavMeshAgent>();
    agent->speed = 3.0f;
    agent->stoppingDistance = 1.2f;
    agent->SetEnabled(false);  // until the battle runs
    soldier->agent = agent;
    soldier->rb = body;
  }
}

void BuildArrow(GameObject& root) {
  auto* look = root.AddComponent<eng::Renderer>();
  look->shape = PrimitiveShape::Cylinder;
  look->color = kWood;
  // The scale is on the root itself, so anything later put under the arrow would be squashed with
  // it.
  root.transform().localScale = {0.05f, 0.05f, 0.7f};
  root.AddComponent<SoldierArrow>();
}

// A post's soldiers and their steps: each soldier follows the post's saved step.
struct Post {
  SoldierPostInfo info;
  std::string_view soldier;
  // One soldier is made for each place, and the number of places also sets the width of the base.
  std::vector<glm::vec3> places;
  // Write out every step: a row left out would still compile, but as a step with zero health, zero
  // scale and a null material name, from which no string can be made.
  std::array<Step, kSoldierPostSteps> steps;
};

const std::vector<Post>& Posts() {
  // Each entry takes its template name and saved key from kSoldierPosts by index, so the soldier
  // named beside it must suit the post at that index.
  static const std::vector<Post> posts{
      {kSoldierPosts[0],
       kSwordMan,
       {{-1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}},
       {{{120, 20, 1.0f, ""},
         {160, 26, 1.08f, "SoldierSteel"},
         {200, 32, 1.16f, "SoldierSilver"},
         {250, 40, 1.25f, "SoldierGold"}}}},
      {kSoldierPosts[1],
       kSpearMan,
       {{-1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}},
       {{{100, 25, 1.0f, ""},
         {135, 32, 1.08f, "SoldierSteel"},
         {170, 40, 1.16f, "SoldierSilver"},
         {210, 50, 1.25f, "SoldierGold"}}}},
      {kSoldierPosts[2],
       kShieldMan,
       {{-1.2f, 0.0f, 0.0f}, {1.2f, 0.0f, 0.0f}},
       {{{250, 10, 1.0f, ""},
         {320, 13, 1.08f, "SoldierSteel"},
         {400, 16, 1.16f, "SoldierSilver"},
         {500, 20, 1.25f, "SoldierGold"}}}},
      {kSoldierPosts[3],
       kArcher,
       {{-1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}},
       {{{60, 15, 1.0f, ""},
         {80, 20, 1.08f, "SoldierSteel"},
         {100, 25, 1.16f, "SoldierSilver"},
         {130, 32, 1.25f, "SoldierGold"}}}},
      {kSoldierPosts[4],
       kHero,
       {{0.0f, 0.0f, 0.0f}},
       {{{400, 40, 1.0f, ""},
         {520, 52, 1.08f, "SoldierSteel"},
         {650, 65, 1.16f, "SoldierSilver"},
         {800, 80, 1.25f, "SoldierGold"}}}},
  };
  return posts;
}

void BuildPost(GameObject& root, const Post& post) {
  GameObject* base = eng::World::Create("Base", &root);
  // Allows 1.5 for each soldier and 0.5 to spare: three places give a width of 5, two give 3.5 and
  // one gives 2.
  base->transform().localScale = {static_cast<float>(post.places.size()) * 1.5f + 0.5f, 0.15f, 1.6f};
  base->transform().localPosition = {0.0f, 0.075f, 0.0f};
  auto* baseLook = base->AddComponent<eng::Renderer>();
  baseLook->color = kWood;
  const eng::Template* soldierTemplate = eng::Templates::Find(post.soldier);
  for (size_t i = 0; i < post.places.size(); ++i) {
    GameObject* go = soldierTemplate ? eng::Instantiate(*soldierTemplate, &root) : nullptr;
    // Without a registered soldier template go is null; the place then stays empty, while the post
    // keeps its base.
    if (!go || !go->Alive()) continue;
    go->transform().localPosition = post.places[i];
    auto* soldier = go->GetComponent<Soldier>();
    auto* upgrade = go->AddComponent<SoldierUpgradation>();
    upgrade->PrefsName = std::string(post.info.prefsName);
    upgrade->_soldier = soldier;
    // This is the body's renderer, stored in the soldier by BuildSoldier. The head and the weapon
    // have renderers of their own, which are not passed on.
    upgrade->MeshRenderer = soldier ? soldier->renderer.Get() : nullptr;
    // Levels is sized first and filled by index, while LocalScale and MaterialsLevelVise grow by
    // one entry a step. Index s means the same step in all three as long as those two start out
    // empty.
    upgrade->Levels.resize(post.steps.size());
    for (size_t s = 0; s < post.steps.size(); ++s) {
      // The listener takes its own copy of the step. It also holds a raw pointer to the component
      // whose Levels list it is added to.
      const Step step = post.steps[s];
      upgrade->Levels[s].AddListener([upgrade, step] {
        upgrade->SetHealth(step.health);
        upgrade->SetDamage(step.damage);
      });
      upgrade->LocalScale.emplace_back(step.scale);
      upgrade->MaterialsLevelVise.emplace_back(step.material);
    }
    // Placed under the soldier and not under the post, so each soldier has an effect of its own.
    GameObject* effect = eng::World::Create("UpgradeEffect", go);
    effect->transform().localPosition = {0.0f, 1.0f, 0.0f};
    upgrade->UpgradeEffect = effect->AddComponent<eng::ParticleSystem>();
  }
}

// A deck card's group: kGroupSoldiers soldiers in two rows, as many shown as the card's level
// gives.
struct Group {
  std::string_view templateName;
  std::string_view soldier;
};

// Several groups may use the same soldier: all four ranged groups are made of archers and differ
// here in name only. The champions are made from the hero's template, which is why BuildGroup has
// to adjust them.
constexpr std::array<Group, 8> kGroups{{{kMeleeGroups[0], kSwordMan},
                                        {kMeleeGroups[1], kSpearMan},
                                        {kMeleeGroups[2], kShieldMan},
                                        {kMeleeGroups[3], kHero},
                                        {kRangedGroups[0], kArcher},
                                        {kRangedGroups[1], kArcher},
                                        {kRangedGroups[2], kArcher},
                                        {kRangedGroups[3], kArcher}}};

void BuildGroup(GameObject& root, const Group& group) {
  auto* cardGroup = root.AddComponent<CardSoldierGroup>();
  const eng::Template* soldierTemplate = eng::Templates::Find(group.soldier);
  // Eight soldiers make two rows of four: soldier 5 is in row 1, column 1, at x = -0.8 and z =
  // -1.8. The 1.5 used below centres a row of four, so it has to change with this number. An odd
  // kGroupSoldiers would spill into a third row.
  constexpr int kPerRow = kGroupSoldiers / 2;
  for (int i = 0; i < kGroupSoldiers; ++i) {
    GameObject* go = soldierTemplate ? eng::Instantiate(*soldierTemplate, &root) : nullptr;
    if (!go || !go->Alive()) continue;
    const int row = i / kPerRow;
    const int column = i % kPerRow;
    // Front row first, so the first soldiers shown stand ahead.
    go->transform().localPosition = {(static_cast<float>(column) - 1.5f) * 1.6f, 0.0f,
                                     -1.8f * static_cast<float>(row)};
    if (auto* soldier = go->GetComponent<Soldier>()) {
      // A group's champions fight where they stand: no walking hero among a card's soldiers.
      soldier->IsHero = false;
      // The flag and the type are both changed, on this instance only, so the hero of a post is
      // not affected. Health, damage, reach and looks remain those of the hero kind, and so does
      // the agent, which BuildSoldier left disabled.
      if (soldier->SoldierTypes == SoldierType::Hero) soldier->SoldierTypes = SoldierType::SwordMan;
      // Soldiers are added in the order of their places. One that could not be made is skipped, so
      // the list can be shorter than kGroupSoldiers.
      cardGroup->_AllSoldiers.emplace_back(soldier);
    }
  }
}

}  // namespace

void RegisterSoldierTemplates() {
  // The loop variables here and below must stay references, because each lambda captures the table
  // entry itself. Kinds and Posts return static lists and kGroups is a constant at namespace
  // scope, so the entries outlive this call; a copy made in the loop would be gone when the
  // builder runs.
  for (const Kind& kind : Kinds())
    eng::Templates::Register(
        {std::string(kind.templateName), [&kind](GameObject& root) { BuildSoldier(root, kind); }});
  // The arrow needs no table entry, so its build function is registered directly.
  eng::Templates::Register({std::string(kSoldierArrow), BuildArrow});
  for (const Post& post : Posts())
    eng::Templates::Register(
        {std::string(post.info.templateName), [&post](GameObject& root) { BuildPost(root, post); }});
  for (const Group& group : kGroups)
    eng::Templates::Register(
        {std::string(group.templateName), [&group](GameObject& root) { BuildGroup(root, group); }});
}

}  // namespace content

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "battle/Target.h"
#include "content/Scenes.h"
#include "levels/EnemiesConfiguration.h"
#include "levels/EnemyGroupChecker.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace {

// How a unit of a kind stands on the field: cloned from its template at the kind's built-in
// scale, as the level pattern generator prepares it.
struct Look {
  eng::GameObject* root = nullptr;
  eng::Bounds bounds;  // of every renderer, world metres
  glm::vec4 body{0.0f};
  float height() const { return bounds.max.y - bounds.min.y; }
  float width() const { return bounds.max.x - bounds.min.x; }
};

float ScaleOf(const std::string& kind) {
  for (const EnemyConfig& row : EnemiesConfiguration::BuiltInConfigs())
    if (row.Name == kind) return row.ScaleModifier;
  return 1.0f;
}

void Grow(eng::Bounds& into, const eng::Bounds& b, bool& first) {
  into = first ? b : eng::Bounds{glm::min(into.min, b.min), glm::max(into.max, b.max)};
  first = false;
}

Look Place(const std::string& kind) {
  Look look;
  look.root = eng::Instantiate("Enemy_" + kind);
  if (!look.root) return look;
  look.root->transform().localScale = glm::vec3(ScaleOf(kind));
  bool first = true;
  std::function<void(eng::GameObject*)> visit = [&](eng::GameObject* go) {
    if (!go->activeSelf()) return;  // not drawn (a boss's spawn group waiting under it)
    if (auto* r = go->GetComponent<eng::Renderer>()) {
      Grow(look.bounds, r->bounds(), first);
      if (go->name == "Body" || go->name == "Envelope") look.body = r->color;
    }
    for (eng::GameObject* child : go->children()) visit(child);
  };
  visit(look.root);
  return look;
}

class EnemyTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    content::RegisterAll();
    for (const char* kind :
         {"Base", "Sword", "Shield", "Armor", "Thief", "Giant", "Boss1", "Boss2", "Baloon"})
      looks[kind] = Place(kind);
  }
  void TearDown() override { eng::Engine::Reset(); }
  std::map<std::string, Look> looks;
};

TEST_F(EnemyTemplatesTest, EveryWalkerIsTaggedWithATriggerAndAnAgentLeftOff) {
  for (const auto& [kind, look] : looks) {
    SCOPED_TRACE(kind);
    ASSERT_NE(look.root, nullptr);
    EXPECT_EQ(look.root->name, "Enemy_" + kind);
    auto* body = look.root->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);  // navigation moves it
    if (kind == "Baloon") continue;
    EXPECT_EQ(look.root->tag, "Enemy");
    auto* agent = look.root->GetComponent<eng::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->enabled());
    auto* trigger = look.root->GetComponent<eng::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The trigger wraps the body, which stands on its feet.
    const eng::Bounds hit = trigger->bounds();
    EXPECT_NEAR(look.bounds.min.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.min.y, 0.0f, 0.05f);
    EXPECT_GT(hit.max.y, 0.8f * look.height());
    EXPECT_LE(hit.max.y, 1.05f * look.height());
  }
}

TEST_F(EnemyTemplatesTest, KindsAreReadableBySizeAndColour) {
  const auto h = [&](const char* k) { return looks[k].height(); };
  // Foot soldiers stand about a man's height; the thief is the smallest, the giant twice a man.
  for (const char* kind : {"Base", "Sword", "Shield", "Armor"}) {
    SCOPED_TRACE(kind);
    EXPECT_GT(h(kind), 1.6f);
    EXPECT_LT(h(kind), 2.4f);
    EXPECT_LT(h("Thief"), h(kind) * 0.8f);
    EXPECT_GT(h("Giant"), h(kind) * 1.8f);
  }
  for (const char* kind : {"Base", "Sword", "Armor", "Thief"})
    EXPECT_LT(looks[kind].width() * 1.4f, looks["Shield"].width()) << kind;  // the wide one
  EXPECT_GT(h("Boss2"), h("Giant") * 1.2f);
  EXPECT_GE(h("Boss1"), h("Boss2"));
  // Bosses are the dark ones; no two kinds share a colour.
  for (const auto& [kind, look] : looks) {
    SCOPED_TRACE(kind);
    const float brightest = std::max({look.body.r, look.body.g, look.body.b});
    const bool boss = kind == "Boss1" || kind == "Boss2";
    EXPECT_EQ(brightest < 0.35f, boss) << brightest;
    for (const auto& [other, otherLook] : looks)
      if (other != kind) {
        EXPECT_NE(look.body, otherLook.body) << other;
      }
  }
}

TEST_F(EnemyTemplatesTest, TheBalloonFloatsAtItsScaleWithItsBomb) {
  const Look& balloon = looks["Baloon"];
  EXPECT_EQ(balloon.root->tag, "Baloon");
  EXPECT_GT(balloon.height(), 2.5f);  // authored small for its scale of 200
  EXPECT_LT(balloon.height(), 6.0f);
  eng::GameObject* bomb = balloon.root->Find("Bomb");
  ASSERT_NE(bomb, nullptr);
  EXPECT_NE(bomb->GetComponent<eng::Rigidbody>(), nullptr);
}

}  // namespace

TEST_F(EnemyTemplatesTest, EveryWalkerIsAUnitOfItsKindWithAHiddenHealthBar) {
  int baked = 0, animated = 0;
  for (const auto& [kind, look] : looks) {
    if (kind == "Baloon") continue;
    SCOPED_TRACE(kind);
    const auto* unit = look.root->GetComponent<Target>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(EnemyTypeName(unit->_enemyType), kind);
    ASSERT_TRUE(unit->canvas);
    EXPECT_FALSE(unit->canvas->activeSelf());
    EXPECT_TRUE(unit->enemyHealth && unit->fill);
    EXPECT_EQ(unit->renderer->gameObject()->name, "Body");
    EXPECT_GT(unit->AttackAnimationTime, 0.0f);
    // Baked kinds stand at scale 1 in the revamped look: only kinds authored for it are baked.
    if (unit->bakedAnimator) {
      ++baked;
      EXPECT_EQ(ScaleOf(kind), 1.0f);
      EXPECT_GT(unit->bakedAnimator->ClipCount(), unit->CastleAttackIndex);
    } else {
      ++animated;
      ASSERT_TRUE(unit->anim);
      EXPECT_NE(unit->anim->controller()->FindState("Roar"), nullptr);
    }
  }
  EXPECT_GT(baked, 0);
  EXPECT_GT(animated, 0);
}

// A 1000-point smash against a castle of 500 would end every level its spawner lived to reach, so
// no default kind spawns on attack (the rule is covered by the unit's own tests).
TEST_F(EnemyTemplatesTest, NoDefaultKindSpawnsOnAttack) {
  for (const auto& [kind, look] : looks) {
    const auto* unit = look.root->GetComponent<Target>();
    EXPECT_TRUE(!unit || !unit->ShouldSpawnOnEveryAttack) << kind;
  }
}

// The physics layers the turret's aim relies on: every walker is on the enemy layer, and the aim
// ground lies just under the units' feet, where no unit's trigger reaches it.
#include <gtest/gtest.h>

#include "content/Battlefield.h"
#include "content/Scenes.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace {

using namespace content::battlefield;

class TurretContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    content::RegisterAll();
    content::BuildBattlefield();
  }
  void TearDown() override { eng::Engine::Reset(); }
};

TEST_F(TurretContentTest, WalkersStandOnTheEnemyLayerAboveTheAimGround) {
  eng::GameObject* ground = nullptr;
  for (eng::GameObject* go : eng::SceneManager::GetActiveScene()->GetRootGameObjects())
    if (go->name == "Battlefield") ground = go->Find("AimGround");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->layer, kAimGroundLayer);
  const eng::Bounds box = ground->GetComponent<eng::BoxCollider>()->bounds();
  EXPECT_NEAR(box.max.y, kAimGroundTop, 1e-4f);
  EXPECT_LT(box.max.y, 0.0f);
  // It lies under the whole field.
  EXPECT_LE(box.min.x, -kGroundHalfWidth);
  EXPECT_LE(box.min.z, kGroundBack);
  EXPECT_GE(box.max.z, kGroundFront);

  for (const char* kind : {"Base", "Sword", "Shield", "Armor", "Thief", "Giant", "Boss1", "Boss2"}) {
    SCOPED_TRACE(kind);
    eng::GameObject* unit = eng::Instantiate(std::string("Enemy_") + kind);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->layer, kEnemyLayer);
    const eng::Bounds trigger = unit->GetComponent<eng::BoxCollider>()->bounds();
    EXPECT_TRUE(eng::Physics::OverlapBox(trigger.center(), trigger.extents(),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1u << kAimGroundLayer)
                    .empty());
    eng::World::Destroy(unit);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "content/Battlefield.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace {

using namespace content::battlefield;

class BattlefieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    content::BuildBattlefield();
    content::BuildBattleScenery();
    ASSERT_TRUE(eng::Navigation::Build());
  }
  void TearDown() override { eng::Engine::Reset(); }

  static bool OnGround(glm::vec3 p) {
    glm::vec3 nearest{0.0f};
    return eng::Navigation::SamplePosition(p, &nearest) &&
           glm::distance(glm::vec2(nearest.x, nearest.z), glm::vec2(p.x, p.z)) < 0.05f;
  }
  static eng::GameObject* Root(const char* name) {
    for (eng::GameObject* go : eng::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (go->name == name) return go;
    return nullptr;
  }
};

TEST_F(BattlefieldTest, FormationsWalkThroughTheGapBetweenTheRocksToTheCastle) {
  const glm::vec3 gate{0.0f, 0.0f, kCastleRoomFront};
  // The far corners of the widest formation, in both modes, stand on the ground and reach the
  // castle (a castle out of reach would end the path short of it).
  for (glm::vec3 start : {kStartPosition, kSkardenStartPosition}) {
    for (float x : {-20.0f, 18.0f}) {
      const glm::vec3 corner = start + glm::vec3(x, 0.0f, -25.0f);
      SCOPED_TRACE(testing::Message() << corner.x << ", " << corner.z);
      ASSERT_TRUE(OnGround(corner));
      EXPECT_GE(eng::Navigation::PathLength(corner, gate), glm::distance(corner, gate) - 0.1f);
    }
  }
  // A unit that strays to the flank just short of the rocks walks round them.
  const glm::vec3 flank{-kGroundHalfWidth + 2.0f, 0.0f, kChokeZ - 6.0f};
  EXPECT_GT(eng::Navigation::PathLength(flank, gate), glm::distance(flank, gate) + 0.5f);
  EXPECT_FALSE(OnGround({-(kChokeGap / 2.0f + 4.0f), 0.0f, kChokeZ}));  // in the rock wall
  EXPECT_TRUE(OnGround({kChokeGap / 2.0f - 1.0f, 0.0f, kChokeZ}));      // in the gap
  EXPECT_TRUE(OnGround(kCastlePosition));                               // room for the castle
}

TEST_F(BattlefieldTest, TheCastleSiteHoldsTheBalloonsDropPointAndTheCastleModel) {
  eng::GameObject* site = Root("Battlefield")->Find("CastleSite");
  ASSERT_NE(site, nullptr);
  eng::GameObject* drop = site->Find("BaloonPoint");
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->tag, "BaloonPoint");
  EXPECT_GT(drop->transform().position().y, 10.0f);  // above the walls, out of the walkers' way
  eng::GameObject* castle = Root("Scenery")->Find("Castle");
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->transform().position(), site->transform().position());
  EXPECT_EQ(Root("Battlefield")->Find("StartPosition")->transform().position(), kStartPosition);
  EXPECT_EQ(Root("Battlefield")->Find("SkardenStartPosition")->transform().position(), kSkardenStartPosition);
}

}  // namespace

/*
 * Checks how a navigation mesh is built from the sources in the world and how agents respond when
 * it appears, changes or goes. A test lays out ground and blocks, calls Build or lets a frame
 * rebuild, then probes the result with SamplePosition, PathLength or an agent. World, mesh and
 * settings are shared engine state, so loops over cases reset the engine first. Custom settings
 * have to come after that reset, which puts the defaults back.
 */
#include <functional>
#include <string>
#include <vector>

#include "NavigationFixture.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneManager.h"

using namespace eng;

namespace {

class NavigationMesh : public NavigationTest {};

// Chebyshev distance in x-z: how far outside an axis-aligned square a point lies.
float SquareDistance(const glm::vec3& p, float cx, float cz) {
  // The larger of the two axis offsets from the centre, so a result of at least h means on or
  // outside a square of half side h: (2.5, 0, 1) about the origin gives 2.5.
  return std::max(std::abs(p.x - cx), std::abs(p.z - cz));
}

}  // namespace

TEST_F(NavigationMesh, ObstacleIsCutOutWithTheRadiusKeptClear) {
  // A block lower than a step would be climbed onto if only rasterised; it must block as well.
  for (float height : {2.0f, 0.2f}) {
    SCOPED_TRACE("block height " + std::to_string(height));
    Engine::Reset();
    Ground({0, 0, 0}, 20, 20);
    Block(0, 0, {4, height, 4});
    ASSERT_TRUE(Navigation::Build());

    glm::vec3 nearest;
    // The centre of the block has no mesh, so the sample has to come from the rim of the hole:
    // half the block (2) plus the agent radius (0.5), less 0.15 of slack.
    ASSERT_TRUE(Navigation::SamplePosition({0, 0, 0}, &nearest));
    EXPECT_GE(SquareDistance(nearest, 0, 0), 2.0f + 0.5f - 0.15f);
    ASSERT_TRUE(Navigation::SamplePosition({6, 0, 6}, &nearest));
    EXPECT_LT(glm::distance(nearest, glm::vec3(6, 0, 6)), 0.05f);
    // Around the inflated 5 x 5 square: two diagonals of 2.5 and its 5-unit side.
    const float around = Navigation::PathLength({-5, 0, 0}, {5, 0, 0});
    // Each diagonal runs from (-5, 0) to a corner such as (-2.5, 2.5), about 3.54 long, so the way
    // round is about 12.07. A straight path through an uncut block would be 10 and fail.
    EXPECT_NEAR(around, 2.0f * std::sqrt(12.5f) + 5.0f, 0.6f);
  }
}

TEST_F(NavigationMesh, SourcesFollowTheirTransforms) {
  struct Case {
    const char* name;
    std::function<void()> make;
    // Points in on must have mesh within 0.1; points in off must find none within the search
    // extents.
    std::vector<glm::vec3> on, off;
  };
  auto plane = [](glm::vec3 pos, glm::vec3 euler, glm::vec3 scale, glm::vec3 size) {
    GameObject* go = CreateGameObject("plane");
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    go->transform().localScale = scale;
    auto* s = go->AddComponent<NavMeshSource>();
    s->size = size;
    return s;
  };
  const std::vector<Case> cases = {
      {"moved",
       [&] {
         // Covers x in [15, 25] and z in [-5, 5]; the origin would be found only if the position
         // were ignored.
         plane({20, 0, 0}, {}, {1, 1, 1}, {10, 0, 10});
       },
       {{20, 0, 0}, {24, 0, 4}},
       {{0, 0, 0}}},
      {"turned a quarter",
       [&] {
         // The turn lays the 16-unit side along x, giving x in [-8, 8] and z in [-2, 2], so 7 is
         // on the mesh along x and off it along z.
         plane({}, {0, 90, 0}, {1, 1, 1}, {4, 0, 16});
       },
       {{7, 0, 0}},
       {{0, 0, 7}}},
      {"scaled",
       [&] {
         // Only x is stretched, to [-6, 6]; z still ends at 2.
         plane({}, {}, {3, 1, 1}, {4, 0, 4});
       },
       {{5, 0, 0}},
       {{0, 0, 5}}},
      {"upside down",
       [&] {
         // Half a turn about x points the plane's upper side down, and it must still give walkable
         // ground.
         plane({}, {180, 0, 0}, {1, 1, 1}, {10, 0, 10});
       },
       {{0, 0, 0}},
       {}},
      {"mirrored walkable box",
       [&] {
         // Centred at 0.5 with height 1, the box has its top at y = 1, where the points are
         // sampled. The negative x scale must not cost it that top.
         NavMeshSource* s = plane({0, 0.5f, 0}, {}, {-1, 1, 1}, {10, 1, 10});
         s->shape = NavMeshShape::Box;
       },
       {{0, 1, 0}, {3, 1, -3}},
       {}},
      {"child of a scaled parent",
       [&] {
         GameObject* parent = CreateGameObject("parent");
         parent->transform().localScale = {2, 1, 2};
         NavMeshSource* s = plane({}, {}, {1, 1, 1}, {5, 0, 5});
         // With false the child keeps its local values, so the parent's scale doubles the 5 x 5
         // plane to x and z in [-5, 5]. Unscaled it would end at 2.5 and miss (4, 0, 4).
         s->gameObject()->SetParent(parent, false);
       },
       {{4, 0, 4}},
       {{0, 0, 7}}},
  };
  NavMeshSettings settings;
  // Kept narrow in x and z so that a point in off cannot snap to mesh a few units away and pass as
  // found.
  settings.searchExtents = {0.5f, 2.0f, 0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Navigation::SetSettings(settings);
    c.make();
    ASSERT_TRUE(Navigation::Build());
    glm::vec3 nearest;
    for (const glm::vec3& p : c.on) {
      ASSERT_TRUE(Navigation::SamplePosition(p, &nearest)) << p.x << "," << p.y << "," << p.z;
      EXPECT_LT(glm::distance(nearest, p), 0.1f);
    }
    for (const glm::vec3& p : c.off) EXPECT_FALSE(Navigation::SamplePosition(p, &nearest));
  }
}

TEST_F(NavigationMesh, NothingWalkableGivesNoMesh) {
  NavMeshAgent* agent = Agent({0, 0, 0});
  EXPECT_FALSE(Navigation::Build());
  // A block is an obstacle, not a walkable source, so on its own it still gives no mesh.
  Block(0, 0, {4, 2, 4});
  EXPECT_FALSE(Navigation::Build());
  Ground({30, 0, 0}, 0.5f, 0.5f);  // narrower than an agent: eroded away
  EXPECT_FALSE(Navigation::Build());
  EXPECT_FALSE(Navigation::HasMesh());
  EXPECT_FALSE(agent->isOnNavMesh());
  // Kept for the mesh to come.
  EXPECT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_TRUE(agent->pathPending());
  // With no path to measure, the distance is the straight line from the agent to its destination.
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 5.0f);
  Frames(3);
  EXPECT_EQ(PositionOf(agent), glm::vec3(0, 0, 0));
}

TEST_F(NavigationMesh, RebuildsWhenTheLoadedSourcesChange) {
  SceneManager::Register("field", [](Scene&) { Ground({0, 0, 0}, 20, 20); });
  SceneManager::Register("fort", [](Scene&) { Block(0, 0, {14, 2, 2}); });
  // Made outside both scenes, so it lives on while they are loaded and unloaded around it.
  NavMeshAgent* agent = Agent({0, 0, -6});
  ASSERT_TRUE(agent->SetDestination({0, 0, 6}));  // before any mesh: kept

  SceneManager::LoadScene("field", LoadSceneMode::Additive);
  // Nobody calls Build in this test: the frame itself notices the changed sources and rebuilds.
  Frames(1);
  ASSERT_TRUE(Navigation::HasMesh());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->hasPath());

  SceneManager::LoadScene("fort", LoadSceneMode::Additive);
  Frames(1);
  glm::vec3 nearest;
  ASSERT_TRUE(Navigation::SamplePosition({0, 0, 0}, &nearest));
  // The nearest way out of the wall is across its depth: half of 2 plus the 0.5 radius is 1.5,
  // less 0.1 of slack.
  EXPECT_GE(SquareDistance(nearest, 0, 0), 1.4f);
  EXPECT_TRUE(agent->isOnNavMesh());
  // The wall spans x in [-7, 7]; the agent keeps its destination and goes round.
  bool crossedWall = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        const glm::vec3 p = PositionOf(agent);
        // These are the bounds of the bare wall, without the agent radius, so brushing the cleared
        // margin does not count as crossing.
        if (std::abs(p.z) < 1.0f && std::abs(p.x) < 7.0f) crossedWall = true;
        return Arrived(agent);
      },
      900));
  EXPECT_FALSE(crossedWall);
  EXPECT_LT(Flat(PositionOf(agent), {0, 0, 6}), 0.1f);

  SceneManager::UnloadSceneAsync("fort");
  // The unload is asynchronous and gets two frames, where each load above got one.
  Frames(2);
  ASSERT_TRUE(Navigation::SamplePosition({0, 0, 0}, &nearest));
  EXPECT_LT(Flat(nearest, {0, 0, 0}), 0.05f);

  // The only root of this scene is its ground. Deactivating it takes away the last source, so the
  // mesh must go and the agent come off it.
  SceneManager::GetSceneByName("field")->GetRootGameObjects().front()->SetActive(false);
  Frames(1);
  EXPECT_FALSE(Navigation::HasMesh());
  EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavigationMesh, FullCrowdLeavesLateAgentsOffTheMesh) {
  NavMeshSettings settings;
  settings.maxAgents = 2;
  Navigation::SetSettings(settings);
  Ground({0, 0, 0}, 20, 20);
  ASSERT_TRUE(Navigation::Build());
  NavMeshAgent* a = Agent({-2, 0, 0});
  NavMeshAgent* b = Agent({0, 0, 0});
  // Started after the first two agents, so the warning can only come from the third.
  log::Capture capture;
  NavMeshAgent* c = Agent({2, 0, 0});
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(b->isOnNavMesh());
  EXPECT_FALSE(c->isOnNavMesh());
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "crowd is full"));
  // A place freed is taken by the next agent enabled.
  a->SetEnabled(false);
  // An agent takes its place when it is enabled, so c has to be switched off and on to claim the
  // one a gave up.
  c->SetEnabled(false);
  c->SetEnabled(true);
  EXPECT_TRUE(c->isOnNavMesh());
}

TEST_F(NavigationMesh, ResetClearsTheMeshAndTheSettings) {
  NavMeshSettings settings;
  settings.maxAgents = 7;
  Navigation::SetSettings(settings);
  Ground({0, 0, 0}, 20, 20);
  ASSERT_TRUE(Navigation::Build());
  Engine::Reset();
  EXPECT_FALSE(Navigation::HasMesh());
  EXPECT_EQ(Navigation::Settings().maxAgents, NavMeshSettings{}.maxAgents);
  // A ground source that survived the reset would be built into a mesh again by this frame.
  Frames(1);  // nothing left to build from
  EXPECT_FALSE(Navigation::HasMesh());
}

#include <string>
#include <vector>

#include "NavigationFixture.h"
#include "platform/base/Time.h"

using namespace eng;

namespace {

class NavigationAgent : public NavigationTest {};

// Gameplay holding its object on one spot: rewrites the position every frame before navigation.
class Holder : public Component {
 public:
  glm::vec3 spot{0.0f};
  void Update() override { transform().SetPosition(spot); }
};

}  // namespace

TEST_F(NavigationAgent, WalksAroundAnObstacleToItsDestination) {
  Ground({0, 0, 0}, 20, 30);
  Block(0, 0, {12, 2, 2});  // a wall across x in [-6, 6], z in [-1, 1]
  ASSERT_TRUE(Navigation::Build());
  NavMeshAgent* agent = Agent({0, 0, -8});
  const glm::vec3 goal{0, 0, 8};
  ASSERT_TRUE(agent->SetDestination(goal));
  Frames(1);
  const float planned = Navigation::PathLength({0, 0, -8}, goal);
  EXPECT_GT(planned, 20.0f);  // round the wall's end, not through it
  EXPECT_NEAR(agent->remainingDistance(), planned, 0.5f);

  float last = agent->remainingDistance();
  bool faced = false;
  const bool arrived = FramesUntil(
      [&] {
        const glm::vec3 p = PositionOf(agent);
        // Never inside the wall, nor closer to it than its radius (a voxel of slack).
        EXPECT_TRUE(std::abs(p.x) >= 6.5f - 0.25f || std::abs(p.z) >= 1.5f - 0.25f) << p.x << ", " << p.z;
        const float left = agent->remainingDistance();
        EXPECT_LE(left, last + 0.05f);
        last = left;
        const glm::vec3 v = agent->velocity();
        if (glm::length(v) > 2.0f)
          faced = faced || glm::dot(agent->transform().forward(), glm::normalize(v)) > 0.95f;
        return Arrived(agent);
      },
      900);
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(faced);
  EXPECT_LT(glm::distance(PositionOf(agent), goal), 0.05f);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  Frames(10);  // arrived agents stay put
  EXPECT_LT(glm::distance(PositionOf(agent), goal), 0.05f);
}

TEST_F(NavigationAgent, RemainingDistanceIsDefinedBeforeThePathIsPlanned) {
  Ground({0, 0, 0}, 20, 30);
  Block(0, 0, {12, 2, 2});
  ASSERT_TRUE(Navigation::Build());
  NavMeshAgent* agent = Agent({0, 0, -8});
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  // Still pending: the straight line to the destination.
  EXPECT_TRUE(agent->pathPending());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), 16.0f, 0.05f);
  Frames(1);
  // Planned: along the corridor, round the wall.
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 20.0f);
  // A new destination mid-walk is pending again, and again not 0.
  ASSERT_TRUE(agent->SetDestination({8, 0, -8}));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_GT(agent->remainingDistance(), 7.0f);
}

TEST_F(NavigationAgent, StopsAtItsStoppingDistance) {
  Ground({0, 0, 0}, 20, 20);
  ASSERT_TRUE(Navigation::Build());
  NavMeshAgent* agent = Agent({0, 0, -6});
  agent->stoppingDistance = 2.0f;
  ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
  ASSERT_TRUE(FramesUntil([&] { return agent->hasPath() && agent->velocity() == glm::vec3(0.0f); }, 600));
  const float left = glm::distance(PositionOf(agent), glm::vec3(0, 0, 6));
  EXPECT_LE(left, 2.0f);
  EXPECT_GT(left, 1.8f);
  EXPECT_NEAR(agent->remainingDistance(), left, 0.01f);
}

TEST_F(NavigationAgent, OffMeshDestinationsEndAtTheNearestPointReached) {
  struct Case {
    const char* name;
    glm::vec3 destination;
    glm::vec3 expected;  // where it ends, within tolerance
    float tolerance;
    bool reachable;  // the projected destination itself is reached
  };
  // The field spans x and z in [-10, 10], walkable to about 9.4 (the radius and a voxel); an
  // island at x in [13, 19] is cut off from it.
  const std::vector<Case> cases = {
      {"beyond the edge", {0, 0, 14}, {0, 0, 9.4f}, 0.3f, true},
      {"above the ground", {3, 4, 3}, {3, 0, 3}, 0.05f, true},
      {"inside an obstacle", {6, 0, -6.5f}, {6, 0, -7.5f}, 0.4f, true},
      {"on an island out of reach", {16, 0, 0}, {9.4f, 0, 0}, 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Ground({0, 0, 0}, 20, 20);
    Ground({16, 0, 0}, 6, 6);
    Block(6, -6, {2, 2, 2});
    ASSERT_TRUE(Navigation::Build());
    NavMeshAgent* agent = Agent({0, 0, -2});
    ASSERT_TRUE(agent->SetDestination(c.destination));
    ASSERT_TRUE(FramesUntil([&] { return Arrived(agent); }, 900));
    const glm::vec3 end = PositionOf(agent);
    EXPECT_LT(Flat(end, c.expected), c.tolerance);
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
    if (c.reachable) {
      EXPECT_LT(glm::distance(end, agent->destination()), 0.05f);
    }
  }
}

TEST_F(NavigationAgent, DestinationWithNoMeshNearbyIsRefused) {
  Ground({0, 0, 0}, 20, 20);
  ASSERT_TRUE(Navigation::Build());
  NavMeshAgent* agent = Agent({0, 0, -6});
  ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
  Frames(1);
  EXPECT_FALSE(agent->SetDestination({0, 0, 60}));  // beyond the search extents
  EXPECT_EQ(agent->destination(), glm::vec3(0, 0, 6));
  EXPECT_TRUE(FramesUntil([&] { return Arrived(agent); }, 600));
}

TEST_F(NavigationAgent, DisabledAgentKeepsItsPlaceAndContinuesWhenEnabled) {
  Ground({0, 0, 0}, 20, 20);
  ASSERT_TRUE(Navigation::Build());
  NavMeshAgent* agent = Agent({0, 0, -8});
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  Frames(40);
  agent->SetEnabled(false);
  const glm::vec3 held = PositionOf(agent);
  ASSERT_GT(held.z, -7.0f);
  // Another agent walking through its place does not push it either.
  NavMeshAgent* other = Agent({held.x, 0, held.z - 3});
  ASSERT_TRUE(other->SetDestination({held.x, 0, held.z + 3}));
  Frames(90);
  EXPECT_EQ(PositionOf(agent), held);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));

  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  Frames(1);
  EXPECT_LT(Flat(PositionOf(agent), held), 0.2f);  // from where it stood
  EXPECT_TRUE(FramesUntil([&] { return Arrived(agent); }, 600));
  EXPECT_LT(Flat(PositionOf(agent), {0, 0, 8}), 0.05f);
}

TEST_F(NavigationAgent, TeleportedAgentContinuesFromItsNewPlace) {
  enum class Write { SetPosition, LocalPosition, Warp };
  for (Write write : {Write::SetPosition, Write::LocalPosition, Write::Warp}) {
    SCOPED_TRACE(static_cast<int>(write));
    Engine::Reset();
    Ground({0, 0, 0}, 20, 20);
    ASSERT_TRUE(Navigation::Build());
    NavMeshAgent* agent = Agent({-6, 0, -8});
    const glm::vec3 goal{6, 0, 8};
    ASSERT_TRUE(agent->SetDestination(goal));
    Frames(30);
    const glm::vec3 spot{5, 0, -5};
    Transform& t = agent->transform();
    if (write == Write::SetPosition) t.SetPosition(spot);
    if (write == Write::LocalPosition) t.localPosition = spot;  // as a tween writes it
    if (write == Write::Warp) {
      EXPECT_TRUE(agent->Warp(spot));
    }
    Frames(1);
    EXPECT_LT(glm::distance(PositionOf(agent), spot), 0.1f);
    EXPECT_NEAR(agent->remainingDistance(), glm::distance(spot, goal), 0.3f);
    Frames(1);
    EXPECT_LT(Flat(PositionOf(agent), spot), 0.15f);  // moving on from there, not back
    EXPECT_TRUE(FramesUntil([&] { return Arrived(agent); }, 600));
    EXPECT_LT(Flat(PositionOf(agent), goal), 0.05f);
  }
}

TEST_F(NavigationAgent, HeldAgentDoesNotDriftWhenOthersPushThrough) {
  enum class Hold { Gameplay, Stopped };
  for (Hold hold : {Hold::Gameplay, Hold::Stopped}) {
    SCOPED_TRACE(hold == Hold::Gameplay ? "held by gameplay" : "stopped");
    Engine::Reset();
    Ground({0, 0, 0}, 20, 20);
    ASSERT_TRUE(Navigation::Build());
    const glm::vec3 spot{0.3f, 0.0f, 0.0f};
    NavMeshAgent* held = Agent(spot);
    ASSERT_TRUE(held->SetDestination({6, 0, 0}));  // it would walk off if let go
    if (hold == Hold::Gameplay) held->gameObject()->AddComponent<Holder>()->spot = spot;
    if (hold == Hold::Stopped) held->isStopped = true;
    // Two files walking at each other straight through the spot.
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 4; ++i) {
      const float x = -1.8f + 1.2f * static_cast<float>(i);
      const float row = 1.2f * static_cast<float>(i);
      NavMeshAgent* north = Agent({x, 0, -3.0f - row});
      ASSERT_TRUE(north->SetDestination({x, 0, 7.0f}));
      NavMeshAgent* south = Agent({x, 0, 3.0f + row});
      ASSERT_TRUE(south->SetDestination({x, 0, -7.0f}));
      walkers.push_back(north);
      walkers.push_back(south);
    }
    for (int frame = 0; frame < 480; ++frame) {
      Engine::Frame();
      const glm::vec3 p = PositionOf(held);
      ASSERT_EQ(p.x, spot.x) << "frame " << frame;
      ASSERT_EQ(p.z, spot.z) << "frame " << frame;
      ASSERT_NEAR(p.y, spot.y, 0.05f);
      ASSERT_EQ(held->velocity(), glm::vec3(0.0f));
    }
    EXPECT_TRUE(held->isOnNavMesh());
    int through = 0;
    for (NavMeshAgent* w : walkers) through += Flat(PositionOf(w), w->destination()) < 0.5f;
    EXPECT_EQ(through, 8);  // round it, every one
    // Let go, it walks on to its own destination.
    if (hold == Hold::Gameplay) Destroy(held->gameObject()->GetComponent<Holder>());
    if (hold == Hold::Stopped) held->isStopped = false;
    EXPECT_TRUE(FramesUntil([&] { return Arrived(held); }, 600));
  }
}

TEST_F(NavigationAgent, NothingMovesAtTimeScaleZero) {
  Ground({0, 0, 0}, 20, 20);
  ASSERT_TRUE(Navigation::Build());
  NavMeshAgent* agent = Agent({0, 0, -8});
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  Frames(20);
  const glm::vec3 before = PositionOf(agent);
  Time::SetTimeScale(0.0f);
  Frames(20);
  EXPECT_EQ(PositionOf(agent), before);
  Time::SetTimeScale(1.0f);
  Frames(5);
  EXPECT_GT(PositionOf(agent).z, before.z + 0.1f);
}

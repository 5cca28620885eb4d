#include <recastnavigation/DetourAlloc.h>

#include <cstdlib>
#include <vector>

#include "NavigationFixture.h"

using namespace eng;

namespace {

long g_detourAllocations = 0;
bool g_countingDetour = false;

void* CountedDetourAlloc(std::size_t size, dtAllocHint) {
  if (g_countingDetour) ++g_detourAllocations;
  return std::malloc(size);
}

// The battle's ground in small: a field with the castle wall across its far end, and the gate
// in front of the wall where the enemies converge.
class NavigationCrowd : public NavigationTest {
 protected:
  static constexpr float kWallZ = 24.0f;
  const glm::vec3 gate{0.0f, 0.0f, kWallZ - 1.5f};

  void MakeField() {
    Ground({0, 0, 0}, 40, 60);
    Block(0, kWallZ + 1.0f, {40, 4, 2});
    Block(-9, 6, {4, 3, 4});  // rocks in the way
    Block(9, 6, {4, 3, 4});
    ASSERT_TRUE(Navigation::Build());
  }

  // count agents in a block of columns 1.1 diameters apart, front row at z = -8, all heading
  // for the gate.
  std::vector<NavMeshAgent*> Formation(int count, int columns) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
      const float x = 1.1f * (static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1));
      const float z = -8.0f - 1.1f * static_cast<float>(i / columns);
      NavMeshAgent* agent = Agent({x, 0, z});
      EXPECT_TRUE(agent->SetDestination(gate));
      agents.push_back(agent);
    }
    return agents;
  }

  // The closest two agents come in x-z, in diameters.
  static float ClosestPair(const std::vector<NavMeshAgent*>& agents) {
    const float diameter = 2.0f * Navigation::Settings().agentRadius;
    float closest = 1e9f;
    for (std::size_t i = 0; i < agents.size(); ++i)
      for (std::size_t j = i + 1; j < agents.size(); ++j)
        closest = std::min(closest, Flat(PositionOf(agents[i]), PositionOf(agents[j])) / diameter);
    return closest;
  }
};

}  // namespace

TEST_F(NavigationCrowd, DenseFormationGathersAtTheGateWithoutUnitsInsideEachOther) {
  MakeField();
  const std::vector<NavMeshAgent*> agents = Formation(300, 15);
  std::vector<glm::vec3> start;
  start.reserve(agents.size());
  for (const NavMeshAgent* agent : agents) start.push_back(PositionOf(agent));
  float closest = 1e9f;
  for (int i = 0; i < 40; ++i) {  // 20 seconds: the march, the gathering and the standing
    Frames(30);
    closest = std::min(closest, ClosestPair(agents));
  }
  EXPECT_GE(closest, 0.9f);
  // The first there holds the gate; the rest stand queued round and behind it, every one nearer
  // the gate than it set out.
  int atGate = 0, atRest = 0, nearer = 0;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    const glm::vec3 p = PositionOf(agents[i]);
    atGate += Arrived(agents[i]) && Flat(p, gate) < 0.05f;
    atRest += agents[i]->velocity() == glm::vec3(0.0f);
    nearer += Flat(p, gate) < Flat(start[i], gate) - 10.0f;
  }
  EXPECT_EQ(atGate, 1);
  EXPECT_GE(atRest, 270);
  EXPECT_EQ(nearer, 300);
}

TEST_F(NavigationCrowd, QueuedAgentMovesOnWhenTheWayClears) {
  MakeField();
  NavMeshAgent* first = Agent({0, 0, 10});
  NavMeshAgent* second = Agent({0, 0, 4});
  ASSERT_TRUE(first->SetDestination(gate));
  ASSERT_TRUE(second->SetDestination(gate));
  ASSERT_TRUE(FramesUntil([&] { return Arrived(first); }, 600));
  Frames(120);
  // Queued behind the one at the gate, at rest, still heading there.
  EXPECT_FALSE(Arrived(second));
  EXPECT_EQ(second->velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(second->hasPath());
  EXPECT_GT(second->remainingDistance(), 0.9f);
  EXPECT_LT(second->remainingDistance(), 1.5f);
  first->SetEnabled(false);
  EXPECT_TRUE(FramesUntil([&] { return Arrived(second); }, 300));
  EXPECT_LT(Flat(PositionOf(second), gate), 0.05f);
}

TEST_F(NavigationCrowd, SteadyStepsAllocateNothingThroughDetour) {
  dtAllocSetCustom(CountedDetourAlloc, std::free);
  MakeField();
  std::vector<NavMeshAgent*> agents = Formation(300, 15);
  Frames(60);
  g_detourAllocations = 0;
  g_countingDetour = true;
  // The march, the queue at the gate, teleports, new destinations and distances read.
  for (std::size_t i = 0; i < 20; ++i) {
    Frames(60);
    for (const NavMeshAgent* agent : agents) (void)agent->remainingDistance();
    agents[i]->Warp({3, 0, 3});
    agents[i + 20]->SetDestination({5, 0, 10});
  }
  g_countingDetour = false;
  dtAllocSetCustom(nullptr, nullptr);  // back to Detour's own
  EXPECT_EQ(g_detourAllocations, 0);
}

#include "content/Battlefield.h"

#include "content/Motion.h"
#include "content/Shapes.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"

namespace content {
namespace {

using eng::GameObject;
using namespace battlefield;

constexpr glm::vec4 kDirt{0.58f, 0.47f, 0.33f, 1.0f};
constexpr glm::vec4 kTrodden{0.7f, 0.6f, 0.45f, 1.0f};
constexpr glm::vec4 kRock{0.45f, 0.43f, 0.42f, 1.0f};
constexpr glm::vec4 kGrass{0.33f, 0.55f, 0.28f, 1.0f};
constexpr glm::vec4 kStone{0.62f, 0.62f, 0.66f, 1.0f};
constexpr glm::vec4 kPine{0.16f, 0.36f, 0.2f, 1.0f};
constexpr glm::vec4 kCloud{1.0f, 1.0f, 1.0f, 0.9f};

// A cloud drifting across the sky beyond the field, from out of sight on the left to out of sight
// on the right (the battle camera sees about 0.27 m either side per metre away), again and again.
struct CloudPass {
  float height, z, fromX, seconds, delay;
};
constexpr CloudPass kClouds[] = {
    {26.0f, -60.0f, -40.0f, 45.0f, 0.0f},
    {30.0f, -85.0f, -55.0f, 70.0f, 0.0f},
    {22.0f, -45.0f, -45.0f, 55.0f, 12.0f},
};
constexpr float kCloudEndX = 55.0f;

GameObject* Marker(const char* name, GameObject* parent, glm::vec3 position) {
  GameObject* go = eng::World::Create(name, parent);
  go->transform().localPosition = position;
  return go;
}

// A rock wall from the edge of the ground in to half the gap, cut out of the navigation mesh.
void RockWall(const char* name, GameObject* parent, float side) {
  const float inner = kChokeGap / 2.0f;
  const float width = kGroundHalfWidth - inner;
  GameObject* wall = Shape(name, parent, eng::PrimitiveShape::Box,
                           {side * (inner + width / 2.0f), 1.5f, kChokeZ}, {width, 3.0f, 4.0f}, kRock);
  auto* source = wall->AddComponent<eng::NavMeshSource>();
  source->shape = eng::NavMeshShape::Box;
  source->walkable = false;
}

}  // namespace

void BuildBattlefield() {
  GameObject* root = eng::World::Create("Battlefield");

  const float length = kGroundFront - kGroundBack;
  GameObject* ground =
      Shape("Ground", root, eng::PrimitiveShape::Plane, {0.0f, 0.0f, (kGroundFront + kGroundBack) / 2.0f},
            {2.0f * kGroundHalfWidth, 1.0f, length}, kDirt);
  ground->AddComponent<eng::NavMeshSource>()->shape = eng::NavMeshShape::Plane;  // 1 x 1, scaled

  // The trodden track from the formations to the gate; for the eye only, the whole ground walks.
  const float pathBack = kSkardenStartPosition.z - 4.0f;
  Shape("Path", root, eng::PrimitiveShape::Box, {0.0f, 0.01f, (kCastleRoomFront + pathBack) / 2.0f},
        {10.0f, 0.02f, kCastleRoomFront - pathBack}, kTrodden);

  RockWall("RockWallLeft", root, -1.0f);
  RockWall("RockWallRight", root, 1.0f);

  // The castle's place; the castle and its gate are built there. Balloons fly to the drop point
  // above it.
  GameObject* site = Marker("CastleSite", root, kCastlePosition);
  Marker("BaloonPoint", site, {0.0f, 14.0f, -2.0f})->tag = "BaloonPoint";

  Marker("StartPosition", root, kStartPosition);
  Marker("SkardenStartPosition", root, kSkardenStartPosition);

  // What the aim ray hits between the units: as wide as the land around the field, 10 cm thick.
  constexpr float kThickness = 0.1f;
  GameObject* aimGround = Marker(
      "AimGround", root, {0.0f, kAimGroundTop - kThickness / 2.0f, (kGroundFront + kGroundBack) / 2.0f});
  aimGround->layer = kAimGroundLayer;
  aimGround->AddComponent<eng::BoxCollider>()->size = glm::vec3(160.0f, kThickness, 220.0f);
}

void BuildBattleScenery() {
  GameObject* scenery = eng::World::Create("Scenery");
  Shape("Land", scenery, eng::PrimitiveShape::Plane, {0.0f, -0.02f, 0.0f}, {160.0f, 1.0f, 220.0f}, kGrass);

  GameObject* castle = Marker("Castle", scenery, kCastlePosition);
  Shape("Wall", castle, eng::PrimitiveShape::Box, {0.0f, 4.0f, 0.0f}, {24.0f, 8.0f, 6.0f}, kStone);
  Shape("Gatehouse", castle, eng::PrimitiveShape::Box, {0.0f, 5.0f, -3.5f}, {7.0f, 10.0f, 2.0f}, kStone);
  for (float x : {-12.0f, 12.0f})
    Shape("Tower", castle, eng::PrimitiveShape::Cylinder, {x, 6.0f, 0.0f}, {5.0f, 12.0f, 5.0f}, kStone);

  // Pines along both sides of the field, every 12 m, alternately near and far.
  for (int i = 0; i < 10; ++i) {
    const float z = kGroundBack + 6.0f + 12.0f * static_cast<float>(i);
    const float reach = (i % 2 == 0) ? 3.0f : 8.0f;
    for (float side : {-1.0f, 1.0f})
      Shape("Pine", scenery, eng::PrimitiveShape::Cone, {side * (kGroundHalfWidth + reach), 3.0f, z},
            {3.0f, 6.0f, 3.0f}, kPine);
  }

  // A few clouds; their flattened puffs are children, as the drift sets the cloud's own scale.
  GameObject* sky = Marker("Sky", scenery, {0.0f, 0.0f, 0.0f});
  for (const CloudPass& pass : kClouds) {
    GameObject* cloud = Marker("Cloud", sky, {pass.fromX, pass.height, pass.z});
    Shape("Puff", cloud, eng::PrimitiveShape::Sphere, {0.0f, 0.0f, 0.0f}, {9.0f, 2.0f, 5.0f}, kCloud);
    Shape("Puff", cloud, eng::PrimitiveShape::Sphere, {-3.5f, -0.4f, 0.5f}, {6.0f, 1.6f, 4.0f}, kCloud);
    Shape("Puff", cloud, eng::PrimitiveShape::Sphere, {3.0f, 0.5f, -0.5f}, {5.0f, 1.8f, 4.0f}, kCloud);
    AddCloudDrift(*cloud, {pass.fromX, pass.height, pass.z}, {kCloudEndX, pass.height, pass.z}, pass.seconds,
                  pass.delay);
  }

  // Behind and above the castle, looking down the field at the coming waves.
  GameObject* camera = Marker("CastleCamera", scenery, {0.0f, 16.0f, kCastlePosition.z + 14.0f});
  camera->transform().SetEulerAngles({22.0f, 180.0f, 0.0f});
  camera->AddComponent<eng::VirtualCamera>()->SetPriority(5);
}

}  // namespace content

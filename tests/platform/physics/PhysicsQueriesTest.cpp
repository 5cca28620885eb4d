#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collider.h"

using namespace eng;
using physics_test::Make;

namespace {

using NameList = std::vector<std::string>;

class PhysicsQueries : public physics_test::PhysicsTest {
 protected:
  static SphereCollider* Ball(const std::string& name, const glm::vec3& at, float radius = 0.5f,
                              int layer = 0) {
    GameObject* go = Make(name, at, false);
    go->layer = layer;
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
  }
  static NameList Names(const std::vector<Collider*>& found) {
    NameList out;
    for (Collider* c : found) out.push_back(c->gameObject()->name);
    return out;
  }
};

TEST_F(PhysicsQueries, OverlapSphereIncludesTriggersSkipsWhatIsOffAndHonoursTheMask) {
  Ball("Solid", {1, 0, 0});
  GameObject* zone = Make("Zone", {0, 0, 1}, false);
  zone->AddComponent<BoxCollider>()->isTrigger = true;
  Ball("Disabled", {0, 1, 0})->SetEnabled(false);
  Ball("Hidden", {0, -1, 0})->gameObject()->SetActive(false);
  Destroy(Ball("Gone", {-1, 0, 0})->gameObject());
  Ball("OtherLayer", {0, 0, -1}, 0.5f, 3);
  Ball("Far", {10, 0, 0});

  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (NameList{"Solid", "Zone", "OtherLayer"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::kAllLayers, false)),
            (NameList{"Solid", "OtherLayer"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, 1u << 3)), (NameList{"OtherLayer"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1u << 3))), (NameList{"Solid", "Zone"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.0f).empty()) << "a query with no volume finds nothing";
}

TEST_F(PhysicsQueries, NonAllocFormsFillAtMostTheCapInCreationOrder) {
  // append, not "B" + to_string(i): GCC 12 at -O3 warns a false -Wrestrict on that form.
  for (int i = 0; i < 5; ++i)
    Ball(std::string("B").append(std::to_string(i)), {0.1f * static_cast<float>(i), 0, 0});
  Collider* out[4] = {nullptr, nullptr, nullptr, nullptr};
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, out, 3), 3);
  EXPECT_EQ(out[0]->gameObject()->name, "B0");
  EXPECT_EQ(out[2]->gameObject()->name, "B2");
  EXPECT_EQ(out[3], nullptr) << "nothing written past the cap";
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, out, 0), 0);
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, out, 4), 4);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({5, 5, 5}, 1.0f, out, 4), 0);
}

TEST_F(PhysicsQueries, OverlapBoxIsRotated) {
  Ball("AlongZ", {0, 0, 3});
  Ball("AlongX", {3, 0, 0});
  const glm::vec3 half(0.25f, 0.25f, 4.0f);  // a long beam down z
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half)), (NameList{"AlongZ"}));
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half, quarterTurn)), (NameList{"AlongX"}));
}

TEST_F(PhysicsQueries, RaycastReturnsTheNearestHitItsMaskAllows) {
  Ball("Near", {5, 0, 0}, 1.0f, 1);
  Ball("Middle", {10, 0, 0});
  Make("Sensor", {3, 0, 0}, false)->AddComponent<BoxCollider>()->isTrigger = true;
  const std::uint32_t layer0 = 1u << 0;
  RaycastHit hit;

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit));  // the direction need not be unit
  EXPECT_EQ(hit.collider->gameObject()->name, "Sensor") << "triggers are hit by default";
  EXPECT_FLOAT_EQ(hit.distance, 2.5f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::kAllLayers, false));
  EXPECT_EQ(hit.collider->gameObject()->name, "Near");
  EXPECT_FLOAT_EQ(hit.distance, 4.0f);
  EXPECT_FLOAT_EQ(hit.point.x, 4.0f);
  EXPECT_FLOAT_EQ(hit.normal.x, -1.0f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, layer0, false));
  EXPECT_EQ(hit.collider->gameObject()->name, "Middle");
  EXPECT_FLOAT_EQ(hit.distance, 9.5f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 9.0f, layer0, false)) << "beyond maxDistance";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));

  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit)) << "from inside Near";
  EXPECT_EQ(hit.collider->gameObject()->name, "Middle") << "a collider the ray starts in is not hit";

  Collider* middle = hit.collider.Get();
  Destroy(middle->gameObject());
  EXPECT_FALSE(hit.collider) << "the hit's handle reads absent once its collider is gone";
  EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit));
}

TEST_F(PhysicsQueries, EqualDistancesGoToTheOlderCollider) {
  Ball("First", {0, 0, 5});
  Ball("Second", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "First");
}

TEST_F(PhysicsQueries, QueriesReadTransformsAsTheyAreNotAsTheLastStepSawThem) {
  SphereCollider* ball = Ball("Ball", {0, 0, 0});
  Frames(1);
  ball->transform().localPosition = {20, 0, 0};
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
  EXPECT_EQ(Physics::OverlapSphere({20, 0, 0}, 1.0f).size(), 1u);
}

}  // namespace

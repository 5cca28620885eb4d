/*
 * Checks the overlap and ray queries: which colliders they return, in what order, and what a hit
 * reports. The plain tests place a few named colliders and compare names or distances worked out
 * by hand. A cross-check fixture fills a scene at random, lists each collider in made_ as it is
 * added, changes the scene between rounds and compares the answers with a loop over that list. Its
 * random draws all advance one seed, so adding or moving a draw changes the scene that follows.
 */
#include <limits>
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

// The balls other than Far stand 1 from the origin, so a query of radius 1 overlaps each of them
// that counts. No frame is run, so the destroyed, disabled and hidden ones must drop out at once.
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
  // All five balls lie within reach, 0 to 0.4 from the centre, so the cap and not the scene sets
  // the count of 3. The fourth slot starts null to show a write past the cap.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, out, 3), 3);
  EXPECT_EQ(out[0]->gameObject()->name, "B0");
  EXPECT_EQ(out[2]->gameObject()->name, "B2");
  EXPECT_EQ(out[3], nullptr) << "nothing written past the cap";
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, out, 0), 0);
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, out, 4), 4);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({5, 5, 5}, 1.0f, out, 4), 0);
}

// The beam reaches 4 along z but only 0.25 along x, so it meets the ball at z = 3 and not the one
// at x = 3, whose near side is at 2.5. A quarter turn about y swaps the two.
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
  // The sensor's near face is at 3 - 0.5 = 2.5. Distance is in world units, not in lengths of the
  // direction, which is 2 long here.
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
  // Nothing is left to hit: Middle is destroyed, the ray starts inside Near, and the sensor lies
  // behind it.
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
  // This frame steps the engine with the ball at the origin. No step follows the move below, so an
  // answer from stored positions would find the ball in the wrong place.
  Frames(1);
  ball->transform().localPosition = {20, 0, 0};
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
  EXPECT_EQ(Physics::OverlapSphere({20, 0, 0}, 1.0f).size(), 1u);
}

}  // namespace

// ---- the grid gives what a test of every collider gives ----------------------------------------

// Every collider made, in creation order, and the old way of answering a query: test them all.
class PhysicsQueriesCrossCheck : public PhysicsQueries {
 protected:
  // Fixed, so a failing round comes back on the next run of the same build.
  std::uint32_t seed_ = 12345u;
  // Handles, not pointers, because Disturb destroys colliders; the handle then reads null and the
  // loops skip it. The order is that of creation, which the overlap results have to match.
  std::vector<Handle<Collider>> made_;
  // Raw pointers are enough here: the roots carry no collider, and Disturb destroys only objects
  // taken from made_.
  std::vector<GameObject*> roots_;

  float Next(float lo, float hi) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  }
  // Gives 0 to n - 1: the 0.001 keeps the cast from reaching n. For n = 4 the largest draw is
  // about 3.999, cut to 3. n must stay small enough for a float to tell n - 0.001 from n.
  int Below(int n) { return static_cast<int>(Next(0.0f, static_cast<float>(n) - 0.001f)); }
  glm::vec3 Spot(float spread) { return {Next(-spread, spread), Next(-2, 2), Next(-spread, spread)}; }

  // The number in the name is the collider's place in made_, so a name in a failure leads to its
  // entry. A collider made in another way would be missing from the expected answers.
  Collider* Add(const glm::vec3& at, GameObject* parent = nullptr) {
    GameObject* go = Make(std::string("C").append(std::to_string(made_.size())), at, false, parent);
    go->layer = Below(4);
    Collider* c = nullptr;
    switch (Below(3)) {
      case 0: {
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = Below(25) == 0 ? 15.0f : Next(0.1f, 1.5f);  // now and then a wide zone
        c = s;
        break;
      }
      case 1: {
        auto* b = go->AddComponent<BoxCollider>();
        b->size = {Next(0.2f, 3), Next(0.2f, 3), Below(25) == 0 ? 70.0f : Next(0.2f, 3)};
        go->transform().localRotation = Transform::FromEuler({Next(0, 40), Next(0, 360), 0});
        c = b;
        break;
      }
      default: {
        auto* k = go->AddComponent<CapsuleCollider>();
        k->height = Next(0.5f, 4);
        k->direction = static_cast<CapsuleCollider::Direction>(Below(3));
        c = k;
        break;
      }
    }
    c->isTrigger = Below(3) == 0;
    made_.emplace_back(c);
    return c;
  }

  // Moves and changes of every kind the game makes between queries.
  void Disturb() {
    for (int k = 0; k < 40; ++k) {
      // The size is read again on each pass, as the default case adds colliders. An entry already
      // destroyed gives null and the pass is spent.
      Collider* c = made_[static_cast<std::size_t>(Below(static_cast<int>(made_.size())))].Get();
      if (!c) continue;
      Transform& t = c->transform();
      switch (Below(11)) {
        case 0:
          t.localPosition = Spot(40);
          break;
        case 1:
          t.localPosition += glm::vec3(Next(-2, 2), 0, Next(-2, 2));
          break;
        case 2:
          t.SetPosition(Spot(400));  // far outside the others
          break;
        case 3:
          t.localRotation = Transform::FromEuler({0, Next(0, 360), Next(0, 90)});
          break;
        case 4:
          // One scale in six is zero, which empties the shape until a later pass sets another.
          t.localScale = glm::vec3(Below(6) == 0 ? 0.0f : Next(0.5f, 2.5f));
          break;
        case 5:
          c->SetEnabled(!c->enabled());
          break;
        case 6:
          c->gameObject()->SetActive(!c->gameObject()->activeSelf());
          break;
        case 7:
          Destroy(c->gameObject());
          break;
        case 9:  // its own shape settings
          c->center = glm::vec3(Next(-1, 1), 0, Next(-1, 1));
          if (auto* s = dynamic_cast<SphereCollider*>(c)) s->radius = Next(0.1f, 3);
          if (auto* b = dynamic_cast<BoxCollider*>(c)) b->size *= Next(0.5f, 2);
          if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) cap->height += Next(0, 3);
          break;
        case 8:
          c->gameObject()->SetParent(roots_[static_cast<std::size_t>(Below(4))], Below(2) == 0);
          break;
        default:
          Add(Spot(40));
          break;
      }
    }
    // Parents carry colliders on their children: moving, turning or re-parenting them moves those.
    for (GameObject* root : roots_) {
      switch (Below(3)) {
        case 0:
          root->transform().localPosition = Spot(40);
          break;
        case 1:
          root->transform().SetEulerAngles({0, Next(0, 360), 0});
          break;
        default:
          if (root->childCount() > 0) root->GetChild(0)->SetParent(roots_[0], false);
          break;
      }
    }
  }

  // Bit n of the mask stands for layer n: a mask of 8 has bit 3 set, so just layer 3 passes.
  bool Queryable(const Collider* c, std::uint32_t mask, bool triggers) const {
    return c->isActiveAndEnabled() && (triggers || !c->isTrigger) && ((mask >> c->layer()) & 1u);
  }

  std::vector<Collider*> ExpectedOverlap(const CollisionShape& query, std::uint32_t mask,
                                         bool triggers) const {
    std::vector<Collider*> out;
    if (query.Empty()) return out;
    for (const Handle<Collider>& h : made_) {
      Collider* c = h.Get();
      if (!c || !Queryable(c, mask, triggers)) continue;
      const CollisionShape shape = c->WorldShape();
      if (!shape.Empty() && query.bounds().Intersects(shape.bounds()) && Overlaps(query, shape))
        out.push_back(c);
    }
    return out;
  }

  bool ExpectedRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t mask,
                   bool triggers, RaycastHit& hit) const {
    const glm::vec3 dir = direction / glm::length(direction);  // as Raycast divides
    // best starts as the reach and shrinks with each hit. Until something is found, the distance
    // test below turns nothing away; after that a hit at the same distance is skipped, so of two
    // at 4.0 the first in made_ stays. The direction must not be zero, as it was divided by its
    // length.
    float best = maxDistance;
    bool found = false;
    for (const Handle<Collider>& h : made_) {
      Collider* c = h.Get();
      if (!c || !Queryable(c, mask, triggers)) continue;
      float distance = 0.0f;
      glm::vec3 normal(0.0f);
      if (!RayIntersect(c->WorldShape(), origin, dir, best, distance, normal)) continue;
      if (found && distance >= best) continue;
      found = true;
      best = distance;
      hit.point = origin + dir * distance;
      hit.normal = normal;
      hit.distance = distance;
      hit.collider = Handle<Collider>(c);
    }
    return found;
  }

  // Random queries of every form against the old answer; returns how many found something.
  int CheckQueries(int count) {
    int found = 0;
    Collider* out[8];
    for (int q = 0; q < count; ++q) {
      const std::uint32_t mask = Below(4) == 0 ? (1u << Below(4)) : Physics::kAllLayers;
      const bool triggers = Below(4) != 0;
      const glm::vec3 at = Below(30) == 0 ? Spot(1e7f) : (Below(10) == 0 ? Spot(300) : Spot(45));
      switch (Below(4)) {
        case 0: {
          const float r = Below(10) == 0 ? Next(20, 120) : Next(0.1f, 5);
          const auto expected = ExpectedOverlap(CollisionShape::Sphere(at, r), mask, triggers);
          EXPECT_EQ(Physics::OverlapSphere(at, r, mask, triggers), expected) << "sphere " << q;
          const int n = Physics::OverlapSphereNonAlloc(at, r, out, 8, mask, triggers);
          // The capped form must give the first eight of the full answer: 11 expected gives n = 8,
          // 3 expected gives n = 3.
          EXPECT_EQ(std::vector<Collider*>(out, out + n),
                    std::vector<Collider*>(expected.begin(), expected.begin() + std::min<std::ptrdiff_t>(
                                                                                    8, std::ssize(expected))))
              << "capped sphere " << q;
          found += expected.empty() ? 0 : 1;
          break;
        }
        case 1: {
          const glm::vec3 half(Next(0.1f, 6), Next(0.1f, 3), Next(0.1f, 6));
          const glm::quat turn = Transform::FromEuler({0, Next(0, 360), Next(0, 30)});
          const auto expected = ExpectedOverlap(CollisionShape::Box(at, turn, half), mask, triggers);
          EXPECT_EQ(Physics::OverlapBox(at, half, turn, mask, triggers), expected) << "box " << q;
          found += expected.empty() ? 0 : 1;
          break;
        }
        default: {
          glm::vec3 dir(Next(-1, 1), Next(-0.3f, 0.3f), Next(-1, 1));
          if (Below(8) == 0) dir = {0, -1, 0};  // straight down: one column
          if (Below(8) == 0) dir = {1, 0, 0};   // along a grid axis
          const float reach = Below(3) == 0 ? std::numeric_limits<float>::infinity() : Next(1, 60);
          RaycastHit expected;
          RaycastHit got;
          const bool want = ExpectedRay(at, dir, reach, mask, triggers, expected);
          EXPECT_EQ(Physics::Raycast(at, dir, got, reach, mask, triggers), want) << "ray " << q;
          if (want) {
            EXPECT_EQ(got.collider.Get(), expected.collider.Get()) << "ray " << q;
            // Compared for exact equality, which needs the same arithmetic on both sides, starting
            // with the division of the direction.
            EXPECT_EQ(got.distance, expected.distance) << "ray " << q;
            EXPECT_EQ(got.point, expected.point) << "ray " << q;
            EXPECT_EQ(got.normal, expected.normal) << "ray " << q;
            ++found;
          }
          break;
        }
      }
    }
    return found;
  }
};

TEST_F(PhysicsQueriesCrossCheck, EveryQueryMatchesATestOfEveryColliderThroughMovesStepsAndChanges) {
  for (int i = 0; i < 4; ++i) {
    roots_.push_back(Make(std::string("Root").append(std::to_string(i)), Spot(30), false));
    for (int k = 0; k < 6; ++k) Add(Next(0.0f, 1.0f) < 0.5f ? Spot(3) : Spot(8), roots_.back());
  }
  for (int i = 0; i < 250; ++i) Add(Spot(40));
  for (int i = 0; i < 12; ++i) {  // twins: equal distances and equal overlaps
    Collider* c = Add(Spot(20));
    Collider* twin = Add(c->transform().localPosition);
    // Add drew a separate layer for the twin. Giving it the first one's layer means a mask takes
    // both or neither.
    twin->gameObject()->layer = c->gameObject()->layer;
  }
  int found = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    found += CheckQueries(40);
    Disturb();
    found += CheckQueries(40);  // before any step sees the changes
    // After rounds 2, 5, 8 and so on no step runs, so the changes of two rounds pile up before the
    // queries of the next round.
    if (round % 3 != 2) Frames(1);
  }
  // 30 rounds of 80 make 2,400 queries, so more than a quarter must find something.
  EXPECT_GT(found, 600) << "the layouts must give the queries something to find";
}

TEST_F(PhysicsQueries, ARayWalksOnIntoTheNextCellWhileItStartsBeforeTheNearestHitSoFar) {
  for (int i = 0; i < 5; ++i)
    Make("Filler", {100.0f + 3.0f * static_cast<float>(i), 0, 50}, false)
        ->AddComponent<BoxCollider>();  // 1 m: the cells are 2 m
  // A long slab the rising ray meets from below at x = 10.3, binned in every cell it crosses ...
  GameObject* slab = Make("Slab", {6, 1.03f + 0.485f * 2, 0.5f}, false);
  // The underside is at 2.0 - 0.97 = 1.03, which a ray rising 0.1 per unit reaches at x = 10.3.
  // The slab starts at x = 0, so this hit is known from the first cells on.
  slab->AddComponent<BoxCollider>()->size = {12, 1.94f, 1};
  // ... and a post at x = 10.1, in the cell from x = 10 alone.
  Make("Post", {10.25f, 0.5f, 0.5f}, false)->AddComponent<BoxCollider>()->size = {0.3f, 3, 1};
  Frames(1);
  RaycastHit hit;
  // The cell from x = 10 starts about 10.05 along the ray, before the slab's hit at about 10.35,
  // so the walk can't stop yet. The post in that cell is hit at about 10.15 and wins.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0.5f}, {1, 0.1f, 0}, hit, 50.0f));
  EXPECT_EQ(hit.collider->gameObject()->name, "Post");
}

TEST_F(PhysicsQueries, QueriesFromPlacesThatAreNotNumbersFindNothing) {
  Ball("Ball", {0, 0, 0});
  Frames(1);
  // Each query below gets the NaN in a different input. NaN makes every ordered comparison false,
  // so a check that only rejects values out of range lets it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, nan}, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, nan, 0}, 1.0f).empty());
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {nan, 1, 1}).empty());
  // At 1e30 a float can't resolve anything near the ball's size, so the test asks what was hit and
  // not how far away.
  ASSERT_TRUE(Physics::Raycast({-1e30f, 0, 0}, {1, 0, 0}, hit)) << "from very far off";
  EXPECT_EQ(hit.collider->gameObject()->name, "Ball");
}

TEST_F(PhysicsQueriesCrossCheck, EqualRayDistancesGoToTheOlderColliderWhereverTheGridMeetsThem) {
  // The younger twin sits in a cell the ray crosses first; the older one spans it and more.
  GameObject* old = Make("Old", {5, 0, 0}, false);
  old->AddComponent<BoxCollider>()->size = {2, 2, 40};
  GameObject* young = Make("Young", {5, 0, -10}, false);
  young->AddComponent<BoxCollider>()->size = {2, 2, 2};
  Frames(1);
  RaycastHit hit;
  // Both front faces are at x = 4, and z = -10 lies in both boxes, Old from -20 to 20 and Young
  // from -11 to -9. Both hits are 4.0 away, so only age decides.
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Old");
  EXPECT_FLOAT_EQ(hit.distance, 4.0f);
}

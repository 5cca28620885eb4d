/*
 * Checks collision shapes three ways: whether two of them overlap, where a ray enters one, and
 * what world bounds a collider has under its object's transform. The first two call functions on
 * CollisionShape values held in parameter tables and need no scene; the third builds objects
 * through the fixture and reads the bounds back. Many rows come in pairs a small step either side
 * of the boundary, one expected to hit and the other to miss.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/CollisionShape.h"

using namespace eng;
using physics_test::Make;

namespace {

using Shape = CollisionShape;

// The axis has to be of unit length, since angleAxis does not normalise it; kX, kY and kZ are.
glm::quat Turn(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }
const glm::quat kNone(1.0f, 0.0f, 0.0f, 0.0f);
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

struct OverlapCase {
  // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  Shape a;
  Shape b;
  bool overlaps;
  // GoogleTest finds this by argument lookup when it prints the parameter; without it a failure
  // would show the struct as raw bytes.
  friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(PhysicsShapeOverlap, MatchesTheGeometryEitherWayRound) {
  const OverlapCase& c = GetParam();
  // Overlap is symmetric, so swapping the arguments must not change the answer, even for different
  // kinds such as a sphere and a box.
  EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
  EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
}

// The last argument is the half extents, so this box reaches from -1 to 1 on each axis.
const Shape kUnitBox = Shape::Box({0, 0, 0}, kNone, {1, 1, 1});

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsShapeOverlap,
    ::testing::Values(
        OverlapCase{"SpheresJustTouching", Shape::Sphere({0, 0, 0}, 0.5f), Shape::Sphere({0.99f, 0, 0}, 0.5f),
                    true},
        OverlapCase{"SpheresApart", Shape::Sphere({0, 0, 0}, 0.5f), Shape::Sphere({1.01f, 0, 0}, 0.5f),
                    false},
        // Near a box corner the gap is diagonal: 0.707 from (1.5, 1.5) to the corner (1, 1).
        OverlapCase{"SphereShortOfABoxCorner", Shape::Sphere({1.5f, 1.5f, 0}, 0.6f), kUnitBox, false},
        OverlapCase{"SphereOnABoxCorner", Shape::Sphere({1.5f, 1.5f, 0}, 0.75f), kUnitBox, true},
        OverlapCase{"SphereAtARotatedBoxTip", Shape::Sphere({1.3f, 0, 0}, 0.05f),
                    Shape::Box({0, 0, 0}, Turn(45, kZ), {1, 1, 1}), true},
        OverlapCase{"SphereBesideAnUnrotatedBox", Shape::Sphere({1.3f, 0, 0}, 0.05f), kUnitBox, false},
        // Past the end of the core segment the distance is to its end point, not to its line.
        OverlapCase{"SphereOnACapsuleEnd", Shape::Sphere({0, 1.75f, 0}, 0.3f),
                    Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), true},
        OverlapCase{"SphereOffACapsuleEnd", Shape::Sphere({0.5f, 1.75f, 0}, 0.3f),
                    Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), false},
        // Two cubes turned about different axes, apart only along the cross of two edges.
        OverlapCase{"BoxesCrossingEdges", Shape::Box({0, 0, 0}, Turn(45, kZ), {0.5f, 0.5f, 0.5f}),
                    Shape::Box({0, 1.35f, 0}, Turn(45, kX), {0.5f, 0.5f, 0.5f}), true},
        OverlapCase{"BoxesSeparatedByAnEdgeAxis", Shape::Box({0, 0, 0}, Turn(45, kZ), {0.5f, 0.5f, 0.5f}),
                    Shape::Box({0, 1.45f, 0}, Turn(45, kX), {0.5f, 0.5f, 0.5f}), false},
        // A half-size cube turned 30 degrees reaches 0.683 along x.
        OverlapCase{"TurnedBoxAgainstAFace", kUnitBox,
                    Shape::Box({1.6f, 0.5f, 0}, Turn(30, kY), {0.5f, 0.5f, 0.5f}), true},
        OverlapCase{"TurnedBoxOffAFace", kUnitBox,
                    Shape::Box({1.7f, 0.5f, 0}, Turn(30, kY), {0.5f, 0.5f, 0.5f}), false},
        OverlapCase{"CapsuleAboveABox", Shape::Capsule({-3, 1.4f, 0}, {3, 1.4f, 0}, 0.5f), kUnitBox, true},
        OverlapCase{"CapsuleClearOfABox", Shape::Capsule({-3, 1.4f, 0}, {3, 1.4f, 0}, 0.3f), kUnitBox, false},
        // The line x + y = 2.2 passes 0.1414 from the box edge at (1, 1).
        OverlapCase{"CapsuleGrazingABoxEdge", Shape::Capsule({2.2f, 0, 0}, {0, 2.2f, 0}, 0.15f), kUnitBox,
                    true},
        OverlapCase{"CapsuleMissingABoxEdge", Shape::Capsule({2.2f, 0, 0}, {0, 2.2f, 0}, 0.13f), kUnitBox,
                    false},
        OverlapCase{"CapsulesCrossing", Shape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
                    Shape::Capsule({0, 0.9f, -2}, {0, 0.9f, 2}, 0.5f), true},
        OverlapCase{"CapsulesCrossingApart", Shape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
                    Shape::Capsule({0, 1.1f, -2}, {0, 1.1f, 2}, 0.5f), false},
        OverlapCase{"CapsulesEndToEnd", Shape::Capsule({0, 0, 0}, {1, 0, 0}, 0.5f),
                    Shape::Capsule({1.9f, 0, 0}, {3, 0, 0}, 0.5f), true},
        OverlapCase{"EmptyShapesOverlapNothing", Shape::Sphere({0, 0, 0}, 0.0f), kUnitBox, false},
        OverlapCase{"FlatBoxesOverlapNothing", Shape::Box({0, 0, 0}, kNone, {1, 0, 1}), kUnitBox, false}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) { return std::string(param.param.name); });

struct RayCase {
  const char* name;
  Shape shape;
  glm::vec3 origin;
  glm::vec3 direction;
  bool hits;
  float distance;
  glm::vec3 normal;
  friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsShapeRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(PhysicsShapeRay, EntersAtTheSurfaceWithItsNormal) {
  const RayCase& c = GetParam();
  // Start values that no hit row expects, so a hit that left the outputs unwritten would fail
  // below.
  float distance = -1.0f;
  glm::vec3 normal(0.0f);
  // A wrong hit or miss ends the test here, before distance and normal are compared. The limit of
  // 100 lies well beyond the surfaces in the table.
  ASSERT_EQ(RayIntersect(c.shape, c.origin, c.direction, 100.0f, distance, normal), c.hits);
  if (!c.hits) return;
  EXPECT_NEAR(distance, c.distance, 1e-4f);
  EXPECT_NEAR(normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(normal.y, c.normal.y, 1e-4f);
  EXPECT_NEAR(normal.z, c.normal.z, 1e-4f);
}

// The turned box centred at x = 5 has its corner at 5 - 1.414 = 3.586. At 0.5 above that corner
// the face has receded by 0.5, so the ray enters at 5.5 - 1.414 = 4.086.
const float kRoot2 = std::sqrt(2.0f);
// About 0.458: the ray at y = 1.2 enters the cap around (5, 1) at 5 - 0.458 = 4.542. The normal is
// the offset from that centre divided by the radius, which gives it unit length.
const float kCapDx = std::sqrt(0.25f - 0.04f);  // a ray 0.2 off a cap's centre, radius 0.5

// A ray that starts inside a sphere, box or capsule reports no hit, neither at distance 0 nor at
// the far side. The near misses are small: the box ends at y = 1 with the ray at 1.01, and the
// capsule tops out at 1 + 0.5 = 1.5 with the ray at 1.6.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsShapeRay,
    ::testing::Values(
        RayCase{"Sphere", Shape::Sphere({5, 0, 0}, 1.0f), {0, 0, 0}, kX, true, 4.0f, -kX},
        RayCase{"SphereBehind", Shape::Sphere({-5, 0, 0}, 1.0f), {0, 0, 0}, kX, false, 0, {}},
        RayCase{"SphereFromInside", Shape::Sphere({0, 0, 0}, 1.0f), {0, 0, 0}, kX, false, 0, {}},
        // A box turned 45 degrees about z, met 0.5 above its centre line: the face towards (-1, 1).
        RayCase{"RotatedBox",
                Shape::Box({5, 0, 0}, Turn(45, kZ), {1, 1, 1}),
                {0, 0.5f, 0},
                kX,
                true,
                5.5f - kRoot2,
                glm::vec3(-1, 1, 0) / kRoot2},
        RayCase{"BoxFromAbove", kUnitBox, {0.5f, 3, 0.5f}, -kY, true, 2.0f, kY},
        RayCase{"BoxFromInside", kUnitBox, {0.5f, 0, 0}, kX, false, 0, {}},
        RayCase{"BoxMissedBeside", kUnitBox, {0, 1.01f, -5}, kZ, false, 0, {}},
        RayCase{"CapsuleSide", Shape::Capsule({5, -1, 0}, {5, 1, 0}, 0.5f), {0, 0, 0}, kX, true, 4.5f, -kX},
        RayCase{"CapsuleCap",
                Shape::Capsule({5, -1, 0}, {5, 1, 0}, 0.5f),
                {0, 1.2f, 0},
                kX,
                true,
                5.0f - kCapDx,
                glm::vec3(-kCapDx, 0.2f, 0) / 0.5f},
        RayCase{"CapsuleEndOn", Shape::Capsule({4, 0, 0}, {6, 0, 0}, 0.5f), {0, 0, 0}, kX, true, 3.5f, -kX},
        RayCase{"CapsuleFromInside",
                Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
                {0.5f, 0.2f, 0},
                kY,
                false,
                0,
                {}},
        RayCase{"CapsuleOverTheTop",
                Shape::Capsule({5, -1, 0}, {5, 1, 0}, 0.5f),
                {0, 1.6f, 0},
                kX,
                false,
                0,
                {}}),
    [](const ::testing::TestParamInfo<RayCase>& param) { return std::string(param.param.name); });

TEST(PhysicsShapeRayLimit, StopsAtMaxDistance) {
  float distance = 0.0f;
  glm::vec3 normal(0.0f);
  EXPECT_FALSE(RayIntersect(Shape::Sphere({5, 0, 0}, 1.0f), {0, 0, 0}, kX, 3.9f, distance, normal));
  // The near surface lies at 5 - 1 = 4 and the limit is inclusive, so exactly 4.0 still hits.
  EXPECT_TRUE(RayIntersect(Shape::Sphere({5, 0, 0}, 1.0f), {0, 0, 0}, kX, 4.0f, distance, normal));
}

// Colliders in the object's space: scaled by the lossy scale, turned and placed by the pose.
struct ScaleCase {
  const char* name;
  // A function rather than a ready collider: the table is built before the fixture exists, and the
  // object has to be created while the test runs.
  std::function<Collider*()> make;
  glm::vec3 min;
  glm::vec3 max;
  friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class PhysicsColliderScale : public physics_test::PhysicsTest,
                             public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PhysicsColliderScale, BoundsFollowTheTransform) {
  // The bounds are read straight after the setup with no frame run in this body, so they have to
  // reflect the transform as it is now.
  const Bounds b = GetParam().make()->bounds();
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.min[k], GetParam().min[k], 1e-4f) << "axis " << k;
    EXPECT_NEAR(b.max[k], GetParam().max[k], 1e-4f) << "axis " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsColliderScale,
    ::testing::Values(ScaleCase{"SphereTakesTheLargestAxis",
                                [] {
                                  GameObject* go = Make("S", {0, 0, 0}, false);
                                  // A sphere cannot stretch, so the largest scale applies all
                                  // round: 0.5 * 3 = 1.5 on each axis.
                                  go->transform().localScale = {1, 3, 1};
                                  return go->AddComponent<SphereCollider>();
                                },
                                {-1.5f, -1.5f, -1.5f},
                                {1.5f, 1.5f, 1.5f}},
                      ScaleCase{"BoxCentreAndSizeScaleThenTurn",
                                [] {
                                  GameObject* go = Make("B", {0, 0, 0}, false);
                                  go->transform().localScale = glm::vec3(2.0f);
                                  go->transform().localRotation = Turn(90, kY);  // +x turns to -z
                                  auto* box = go->AddComponent<BoxCollider>();
                                  box->size = {1, 2, 3};
                                  // Size doubles to (2, 4, 6) and centre to (2, 0, 0). The turn
                                  // then swaps the x and z extents and carries the centre to (0,
                                  // 0, -2), so z runs from -3 to -1.
                                  box->center = {1, 0, 0};
                                  return box;
                                },
                                {-3, -2, -3},
                                {3, 2, -1}},
                      ScaleCase{"CapsuleAlongX",
                                [] {
                                  GameObject* go = Make("C", {0, 0, 0}, false);
                                  go->transform().localScale = {2, 1, 3};
                                  auto* capsule = go->AddComponent<CapsuleCollider>();
                                  capsule->direction = CapsuleCollider::Direction::X;
                                  // The height includes both caps: 4 * 2 = 8 in all, so the ends
                                  // are at -4 and 4. The radius follows z's scale of 3, not y's 1.
                                  capsule->height = 4.0f;
                                  return capsule;  // radius 0.5 * 3, length 4 * 2
                                },
                                {-4, -1.5f, -1.5f},
                                {4, 1.5f, 1.5f}},
                      ScaleCase{"ChildOfAScaledTurnedParent",
                                [] {
                                  GameObject* parent = Make("P", {10, 0, 0}, false);
                                  parent->transform().localScale = glm::vec3(2.0f);
                                  parent->transform().localRotation = Turn(90, kZ);  // +x turns to +y
                                  // The position is local to the parent: 1 doubles to 2, turns
                                  // onto +y and is added to (10, 0, 0).
                                  GameObject* child = Make("K", {1, 0, 0}, false, parent);
                                  return child->AddComponent<SphereCollider>();  // at (10, 2, 0), radius 1
                                },
                                {9, 1, -1},
                                {11, 3, 1}},
                      ScaleCase{"MirroredCentre",
                                [] {
                                  GameObject* go = Make("M", {0, 0, 0}, false);
                                  go->transform().localScale = {-1, 1, 1};
                                  auto* s = go->AddComponent<SphereCollider>();
                                  // The negative scale mirrors the centre to x = -1, but the
                                  // radius uses its magnitude and stays 0.5.
                                  s->center = {1, 0, 0};
                                  return s;
                                },
                                {-1.5f, -0.5f, -0.5f},
                                {-0.5f, 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<ScaleCase>& param) { return std::string(param.param.name); });

}  // namespace

/*
 * Exercises virtual cameras and their projection, sampling along splines, renderer bounds,
 * particle state, and the resolution and fog settings. Most tests build objects in the fixture's
 * scene, change them, step time with Frames and read the state back. A stepped frame lasts 1/60 s,
 * so 15 or 30 of them stand for 0.25 or 0.5 s. Bounds, spline samples and the active camera's view
 * are also read right after a change, with no frame in between.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "EngineFixture.h"
#include "platform/base/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/render/CameraRig.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedRenderer.h"
#include "platform/render/Spline.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"

using namespace eng;

namespace {

// Keeps the camera records written while it is installed.
class CameraTrace : public trace::Sink {
 public:
  // The sink is one global pointer, so two of these cannot be nested: the destructor clears it and
  // does not put an earlier sink back.
  CameraTrace() { trace::SetSink(this); }
  ~CameraTrace() override { trace::SetSink(nullptr); }
  CameraTrace(const CameraTrace&) = delete;
  CameraTrace& operator=(const CameraTrace&) = delete;
  void Write(const trace::Record& record) override {
    if (record["k"] == "camera") lines.push_back(record.dump());
  }
  std::vector<std::string> lines;
};

// A tolerance of 0 demands exact equality, since EXPECT_NEAR accepts a difference up to and
// including it.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const std::string& what = {}) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " axis " << i;
}

VirtualCamera* MakeCamera(const char* name, int priority) {
  auto* camera = CreateGameObject(name)->AddComponent<VirtualCamera>();
  camera->SetPriority(priority);
  return camera;
}

class RenderCameraRig : public EngineTest {};

}  // namespace

TEST_F(RenderCameraRig, HighestPriorityWinsAndTiesGoToTheLastRaised) {
  CameraTrace trace;
  VirtualCamera* battle = MakeCamera("BattleCamera", 5);
  VirtualCamera* castle = MakeCamera("CastleCamera", 0);
  VirtualCamera* door = MakeCamera("DoorCamera", 0);
  const auto active = [] {
    VirtualCamera* c = CameraRig::ActiveCamera();
    return c ? c->name() : std::string("none");
  };
  // The steps build on one another: each starts from the priorities and switches the one before
  // left behind, so they cannot be reordered. After the tie castle and door both stand at 10;
  // setting castle to 10 again counts as a new raise and takes the view back, though the value did
  // not change.
  const struct {
    const char* what;
    std::function<void()> act;
    const char* shows;
  } steps[] = {
      {"the only one above 0", [] {}, "BattleCamera"},
      {"raised above", [&] { castle->SetPriority(10); }, "CastleCamera"},
      {"a raise below changes nothing", [&] { battle->SetPriority(6); }, "CastleCamera"},
      {"a tie: the later raise wins", [&] { door->SetPriority(10); }, "DoorCamera"},
      {"set again to the same value", [&] { castle->SetPriority(10); }, "CastleCamera"},
      {"enabled again",
       [&] {
         // Off and on with no frame between: enabling alone counts as a raise and wins the tie at
         // 10.
         door->SetEnabled(false);
         door->SetEnabled(true);
       },
       "DoorCamera"},
      {"higher beats later", [&] { castle->SetPriority(12); }, "CastleCamera"},
      {"its object deactivated", [&] { castle->gameObject()->SetActive(false); }, "DoorCamera"},
      {"disabled", [&] { door->SetEnabled(false); }, "BattleCamera"},
      {"destroyed", [&] { Destroy(battle->gameObject()); }, "none"},
      {"back after none", [&] { door->SetEnabled(true); }, "DoorCamera"},
      {"rendering into a texture", [&] { door->targetTexture = std::make_shared<RenderTexture>(); }, "none"},
      {"back on the screen", [&] { door->targetTexture.reset(); }, "DoorCamera"},
  };
  // Frames 3, 10 and 12 leave no record: the first changes nothing and the other two end with no
  // camera. Door is recorded at 11 and again at 13, so coming back after no camera is a new cut
  // even for the same one.
  for (const auto& step : steps) {
    step.act();
    // One frame per step makes a step's place in the table its frame number in the trace: the tie
    // is step 4 and gives f 4.
    Frames(1);
    EXPECT_EQ(active(), step.shows) << step.what;
  }
  // One record per cut, in the frame it happened; none for "no camera" and none while unchanged.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             R"({"f":1,"k":"camera","name":"BattleCamera"})",
                             R"({"f":2,"k":"camera","name":"CastleCamera"})",
                             R"({"f":4,"k":"camera","name":"DoorCamera"})",
                             R"({"f":5,"k":"camera","name":"CastleCamera"})",
                             R"({"f":6,"k":"camera","name":"DoorCamera"})",
                             R"({"f":7,"k":"camera","name":"CastleCamera"})",
                             R"({"f":8,"k":"camera","name":"DoorCamera"})",
                             R"({"f":9,"k":"camera","name":"BattleCamera"})",
                             R"({"f":11,"k":"camera","name":"DoorCamera"})",
                             R"({"f":13,"k":"camera","name":"DoorCamera"})",
                         }));
}

TEST_F(RenderCameraRig, BlendsBetweenCamerasOnRealTimeWhenAskedAndCutsByDefault) {
  EXPECT_EQ(CameraRig::blendSeconds(), 0.0f);
  VirtualCamera* a = MakeCamera("A", 10);
  a->transform().localPosition = {0, 0, 0};
  VirtualCamera* b = MakeCamera("B", 5);
  b->transform().localPosition = {10, 0, 0};
  Frames(1);
  b->SetPriority(20);
  Frames(1);
  EXPECT_EQ(CameraRig::ActiveView().position, glm::vec3(10, 0, 0));  // a cut

  CameraRig::SetBlendSeconds(0.5f);
  a->SetPriority(30);
  Frames(1);  // the change: the view starts where B's was
  EXPECT_EQ(CameraRig::ActiveCamera(), a);
  ExpectNear(CameraRig::ActiveView().position, {10, 0, 0}, 1e-4f, "at the change");
  Time::SetTimeScale(0.0f);  // real time: a pause does not hold the blend
  Frames(15);                // half of 0.5 s: half-way, eased in and out
  ExpectNear(CameraRig::ActiveView().position, {5, 0, 0}, 1e-3f, "half-way");
  // 20 frames are 1/3 s, two thirds of the blend. A linear move from 10 to 0 would stand at 3.33,
  // the upper bound below; the eased one has to be nearer to 0 by then.
  Frames(5);
  EXPECT_GT(CameraRig::ActiveView().position.x, 0.0f);
  EXPECT_LT(CameraRig::ActiveView().position.x, 5.0f * (1.0f - 1.0f / 3.0f));  // eased: past linear
  Frames(10);
  ExpectNear(CameraRig::ActiveView().position, {0, 0, 0}, 1e-5f, "at the end");

  CameraRig::SetBlendSeconds(std::nanf(""));
  EXPECT_EQ(CameraRig::blendSeconds(), 0.0f);
}

TEST_F(RenderCameraRig, ProjectsWorldPointsThroughTheActiveView) {
  // Before any camera: the origin looking along +z.
  ExpectNear(CameraRig::WorldToViewport({0, 0, 4}), {0.5f, 0.5f, 4.0f}, 1e-5f, "default");

  VirtualCamera* camera = MakeCamera("Cam", 10);
  camera->fieldOfView = 90.0f;  // tan(45°) = 1: the view's top edge is as high as it is far
  camera->transform().localPosition = {0, 0, -10};
  Frames(1);
  // Width over height, about 0.46. The field of view is vertical, so at distance 10 the view
  // reaches 10 up but only 4.6 to the side.
  const float aspect = 1080.0f / 2340.0f;
  // Viewport x and y run from 0 to 1 across the view, and z is the depth. A point 5 below the axis
  // at depth 10 lands at 0.5 + 5 / 10 / 2 = 0.75.
  const struct {
    glm::vec3 world;
    glm::vec3 viewport;
  } cases[] = {
      {{0, 0, 0}, {0.5f, 0.5f, 10.0f}},               // straight ahead
      {{0, 10, 0}, {0.5f, 0.0f, 10.0f}},              // top edge (y down)
      {{0, -5, 0}, {0.5f, 0.75f, 10.0f}},             // half-way down
      {{10 * aspect, 0, 0}, {1.0f, 0.5f, 10.0f}},     // right edge of the portrait view
      {{-5 * aspect, 0, 10}, {0.375f, 0.5f, 20.0f}},  // further away, nearer the centre
      {{0, 0, -20}, {0.5f, 0.5f, -10.0f}},            // behind: negative depth
  };
  for (const auto& c : cases) ExpectNear(CameraRig::WorldToViewport(c.world), c.viewport, 1e-4f);
  // The widgets project through the rig, in screen pixels with y up.
  const glm::vec2 pixels = ui::WorldToScreen({0, -5, 0});
  EXPECT_NEAR(pixels.x, 540.0f, 1e-2f);
  EXPECT_NEAR(pixels.y, 0.25f * 2340.0f, 1e-2f);
  // The viewport puts this point at the centre and marks it by negative depth. Pixels carry no
  // depth, so the point is moved far off instead of landing mid-screen.
  EXPECT_LT(ui::WorldToScreen({0, 0, -20}).x, -1000.0f);  // behind the camera: off the screen

  // Turned a quarter to the right, it looks along +x.
  camera->transform().localRotation = Transform::FromEuler({0, 90, 0});
  // Read with no frame in between: the active view follows the camera's current transform. The
  // point is 10 along +x from the camera.
  ExpectNear(CameraRig::WorldToViewport({10, 0, -10}), {0.5f, 0.5f, 10.0f}, 1e-4f, "turned");

  // Follow and look-at targets place and turn the view; the camera's own transform stays.
  GameObject* target = CreateGameObject("Target");
  target->transform().localPosition = {3, 0, 40};
  camera->follow = target;
  // Added to the target's position: (3, 0, 40) + (0, 5, -5) = (3, 5, 35). The camera's own quarter
  // turn does not rotate the offset.
  camera->followOffset = {0, 5, -5};
  camera->lookAt = target;
  const CameraView view = CameraRig::ActiveView();
  ExpectNear(view.position, {3, 5, 35}, 1e-5f, "follow");
  ExpectNear(view.WorldToViewport({3, 0, 40}, aspect), {0.5f, 0.5f, std::sqrt(50.0f)}, 1e-4f, "look at");
  ExpectNear(camera->transform().position(), {0, 0, -10}, 0.0f, "own transform");
  EXPECT_EQ(view.fieldOfView, 90.0f);

  // Once the camera is gone the last view shown stays.
  Frames(1);
  // The frame above has shown the followed view, so that is the one kept and not the camera's own
  // (0, 0, -10).
  Destroy(camera->gameObject());
  Frames(1);
  EXPECT_EQ(CameraRig::ActiveCamera(), nullptr);
  ExpectNear(CameraRig::ActiveView().position, {3, 5, 35}, 1e-5f, "kept");
}

namespace {

class RenderSpline : public EngineTest {
 protected:
  Spline* MakeSpline(std::vector<glm::vec3> points) {
    auto* spline = CreateGameObject("Path")->AddComponent<Spline>();
    spline->SetPoints(std::move(points));
    return spline;
  }
};

}  // namespace

TEST_F(RenderSpline, SampledAtTheEndsAndHalfWay) {
  Spline* arch = MakeSpline({{0, 0, 0}, {10, 0, 10}, {20, 0, 0}});
  // t outside 0 to 1 is clamped and NaN is taken as 0, so such a fraction still gives an end point
  // with a usable direction.
  const struct {
    float t;
    glm::vec3 position;
    glm::vec3 forward;
  } cases[] = {
      {0.0f, {0, 0, 0}, glm::normalize(glm::vec3(1, 0, 1))},  // heading for the next point
      {0.5f, {10, 0, 10}, {1, 0, 0}},                         // the top of the symmetric arch
      {1.0f, {20, 0, 0}, glm::normalize(glm::vec3(1, 0, -1))},
      {-3.0f, {0, 0, 0}, glm::normalize(glm::vec3(1, 0, 1))},  // clamped
      {7.0f, {20, 0, 0}, glm::normalize(glm::vec3(1, 0, -1))},
      {std::nanf(""), {0, 0, 0}, glm::normalize(glm::vec3(1, 0, 1))},
  };
  for (const auto& c : cases) {
    const SplineSample s = arch->Sample(c.t);
    ExpectNear(s.position, c.position, 1e-4f, "position at " + std::to_string(c.t));
    ExpectNear(s.forward, c.forward, 1e-4f, "forward at " + std::to_string(c.t));
  }
  EXPECT_GT(arch->Length(), 2 * std::sqrt(200.0f));  // longer than its chords
  EXPECT_LT(arch->Length(), 40.0f);

  // The samples follow the object: moved, turned a quarter right and doubled.
  arch->transform().localPosition = {100, 0, 0};
  arch->transform().localRotation = Transform::FromEuler({0, 90, 0});
  arch->transform().localScale = glm::vec3(2.0f);
  // The top at (10, 0, 10) doubles to (20, 0, 20), turns to (20, 0, -20) and moves by 100 to (120,
  // 0, -20). The forward vector is only turned and keeps unit length.
  const SplineSample top = arch->Sample(0.5f);
  ExpectNear(top.position, {120, 0, -20}, 1e-3f, "moved");
  ExpectNear(top.forward, {0, 0, -1}, 1e-4f, "turned");
}

TEST_F(RenderSpline, FractionsAreOfTheLength) {
  // Unevenly spaced points on a line: the fraction measures distance, not points passed.
  Spline* line = MakeSpline({{0, 0, 0}, {0, 0, 5}, {0, 0, 20}});
  EXPECT_NEAR(line->Length(), 20.0f, 1e-3f);
  // The middle point at 5 is a quarter of the way along, so 0.25 reaches it and 0.5 gives z = 10;
  // counting points would give 5 for 0.5.
  for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) ExpectNear(line->Sample(t).position, {0, 0, 20 * t}, 0.02f);
  ExpectNear(line->Sample(0.5f).forward, {0, 0, 1}, 1e-5f);
}

TEST_F(RenderSpline, FewPointsAndRepeatedPoints) {
  Spline* spline = MakeSpline({});
  // With no points a sample falls back to the object's own position.
  spline->transform().localPosition = {1, 2, 3};
  ExpectNear(spline->Sample(0.5f).position, {1, 2, 3}, 0.0f, "none");
  EXPECT_EQ(spline->Length(), 0.0f);
  spline->SetPoints({{0, 1, 0}});
  ExpectNear(spline->Sample(1.0f).position, {1, 3, 3}, 0.0f, "one");
  // A repeated point counts once.
  spline->SetPoints({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}});
  // Two equal points have no direction between them; counting them once keeps the forward at the
  // start valid. Half of the length 5, moved by 1, is x = 3.5.
  ExpectNear(spline->Sample(0.0f).forward, {1, 0, 0}, 1e-4f, "repeated");
  ExpectNear(spline->Sample(0.5f).position, {3.5f, 2, 3}, 1e-4f, "repeated");
  ExpectNear(spline->Sample(1.0f).position, {6, 2, 3}, 1e-4f, "end");
}

namespace {
class RenderData : public EngineTest {};
}  // namespace

TEST_F(RenderData, EachRendererOfActiveObjectsIsVisitedOnce) {
  auto* plain = CreateGameObject("Plain")->AddComponent<Renderer>();
  auto* skinned = CreateGameObject("Body")->AddComponent<SkinnedRenderer>();
  GameObject* hidden = CreateGameObject("Hidden");
  hidden->AddComponent<Renderer>();
  hidden->SetActive(false);
  auto* disabled = CreateGameObject("Off")->AddComponent<Renderer>();
  disabled->SetEnabled(false);  // listed: whether to draw it is the caller's
  std::vector<Renderer*> seen;
  ForEachObjectOfType<Renderer>([&](Renderer& r) { seen.push_back(&r); });
  // The order of the visits is left open, so both lists are sorted by address. A renderer visited
  // twice would still show up as an extra entry.
  std::sort(seen.begin(), seen.end());
  std::vector<Renderer*> expected{plain, skinned, disabled};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
}

TEST_F(RenderData, BoundsFollowShapeAndTransform) {
  GameObject* wall = CreateGameObject("Wall");
  auto* renderer = wall->AddComponent<Renderer>();
  wall->transform().localPosition = {5, 1, 0};
  wall->transform().localScale = {4, 2, 1};
  // The default shape fills a unit cube about its origin, so scale (4, 2, 1) gives half sizes (2,
  // 1, 0.5) around (5, 1, 0).
  const Bounds straight = renderer->bounds();
  ExpectNear(straight.min, {3, 0, -0.5f}, 1e-5f);
  ExpectNear(straight.max, {7, 2, 0.5f}, 1e-5f);
  wall->transform().localRotation = Transform::FromEuler({0, 90, 0});
  ExpectNear(renderer->bounds().size(), {1, 2, 4}, 1e-5f, "turned");
  wall->transform().localRotation = Transform::FromEuler({0, 45, 0});
  const float diagonal = 5.0f / std::sqrt(2.0f);  // (4 + 1) / sqrt 2 along x and z
  ExpectNear(renderer->bounds().size(), {diagonal, 2, diagonal}, 1e-4f, "diagonal");
  ExpectNear(renderer->bounds().center(), {5, 1, 0}, 1e-5f, "diagonal");
  // A plane has no thickness, so the scale of 2 on y has nothing to stretch.
  renderer->shape = PrimitiveShape::Plane;
  EXPECT_EQ(renderer->bounds().size().y, 0.0f);

  // A skinned renderer is "the renderer" of its object too.
  auto* body = CreateGameObject("Soldier")->AddComponent<SkinnedRenderer>();
  EXPECT_EQ(body->gameObject()->GetComponent<Renderer>(), body);
  body->SetMaterial("Dead");
  EXPECT_EQ(body->material(), "Dead");
}

TEST_F(RenderData, ParticlesKeepTheirStateOnGameTime) {
  auto* fx = CreateGameObject("Explosion")->AddComponent<ParticleSystem>();
  fx->loop = false;
  fx->duration = 0.5f;
  fx->startLifetime = 0.25f;
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(fx->hasParticles());
  fx->Play();
  Frames(29);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_TRUE(fx->isEmitting());
  Frames(1);  // 0.5 s: the cycle is over, its last particles linger
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(fx->hasParticles());
  // 15 more frames are 0.25 s, the startLifetime, so the last particle has run out.
  Frames(15);
  EXPECT_FALSE(fx->hasParticles());

  fx->loop = true;
  fx->Play();
  Frames(100);
  EXPECT_TRUE(fx->isPlaying());
  fx->emissionRate = 0.0f;
  EXPECT_FALSE(fx->isEmitting());
  // Ends the playing but lets the particles already out live on, unlike the plain Stop further
  // down.
  fx->Stop(ParticleSystem::StopBehavior::StopEmitting);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(fx->hasParticles());
  fx->Play();
  fx->Stop();  // clears
  EXPECT_FALSE(fx->hasParticles());

  Time::SetTimeScale(0.0f);  // a paused game holds its effects
  fx->loop = false;
  fx->Play();
  // 60 frames would be twice the duration, but at time scale 0 the effect does not age.
  Frames(60);
  EXPECT_TRUE(fx->isPlaying());
  // Deactivating the object stops and clears the effect at once, with no frame run.
  fx->gameObject()->SetActive(false);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(fx->hasParticles());
}

TEST_F(RenderData, DetachedParticlesStayWhereTheyWereAndPlayOn) {
  GameObject* bomb = CreateGameObject("Bomb");
  bomb->transform().localPosition = {10, 0, 5};
  auto* fx = CreateGameObject("Smoke", bomb)->AddComponent<ParticleSystem>();
  fx->transform().localPosition = {0, 1, 0};
  fx->Play();
  // Leaves the parent but keeps the world position, (10, 0, 5) + (0, 1, 0). Done before the
  // Destroy, it puts the smoke outside what goes away with the bomb.
  fx->Detach();
  EXPECT_EQ(fx->gameObject()->parent(), nullptr);
  ExpectNear(fx->transform().position(), {10, 1, 5}, 1e-5f);
  Destroy(bomb);
  Frames(1);
  EXPECT_TRUE(fx->Alive());
  EXPECT_TRUE(fx->isPlaying());
}

TEST_F(RenderData, RenderResolutionLeavesTheScreenAndCanvasAlone) {
  EXPECT_EQ(Screen::renderWidth(), 1080);
  EXPECT_EQ(Screen::renderHeight(), 2340);
  // 1.25 is exact in binary and both quotients are whole, 864 and 1872, so the casts cut nothing
  // off.
  Screen::SetResolution(static_cast<int>(1080 / 1.25f), static_cast<int>(2340 / 1.25f));
  EXPECT_EQ(Screen::renderWidth(), 864);
  EXPECT_EQ(Screen::renderHeight(), 1872);
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::canvasSize(), glm::vec2(1080, 2340));
  // A width of 0 is raised to 1, and the third argument turns full screen off.
  Screen::SetResolution(0, -5, false);
  EXPECT_EQ(Screen::renderWidth(), 1);
  EXPECT_FALSE(Screen::fullScreen());
  Engine::Reset();
  EXPECT_EQ(Screen::renderWidth(), 1080);
}

TEST_F(RenderData, SettingsReturnToTheirDefaultsOnReset) {
  // These settings are static and outlive the objects of a test. Each is given a value unlike its
  // default, since only then does the check after Reset prove anything.
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Exponential;
  RenderSettings::fogStartDistance = 125.0f;
  Application::targetFrameRate = 60;
  Engine::Reset();
  EXPECT_FALSE(RenderSettings::fog);
  EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
  EXPECT_EQ(RenderSettings::fogStartDistance, 0.0f);
  EXPECT_EQ(Application::targetFrameRate, -1);
}

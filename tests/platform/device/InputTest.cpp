#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Driver.h"
#include "platform/scene/World.h"
#include "platform/ui/Joystick.h"

using namespace eng;

namespace {

// The pointer's edges and hold in one frame, as "D" (down edge), "H" (held), "U" (up edge).
std::string PointerState() {
  std::string s;
  if (Input::GetMouseButtonDown(0)) s += 'D';
  if (Input::GetMouseButton(0)) s += 'H';
  if (Input::GetMouseButtonUp(0)) s += 'U';
  return s;
}

std::vector<std::string> RunFrames(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    Engine::Frame();
    out.push_back(PointerState());
  }
  return out;
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

using InputSnapshot = EngineTest;

}  // namespace

TEST_F(InputSnapshot, PressAndReleaseInOneFrameLastOneFrame) {
  driver::FeedPress(0.5f, 0.5f);
  driver::FeedRelease();
  Engine::Frame();
  EXPECT_EQ(PointerState(), "DH");
  EXPECT_EQ(Input::touchCount(), 1);
  Engine::Frame();
  EXPECT_EQ(PointerState(), "U");
  EXPECT_EQ(Input::touchCount(), 0);
  Engine::Frame();
  EXPECT_EQ(PointerState(), "");
}

TEST_F(InputSnapshot, EachFrameHoldsAtMostOneEdgeAndKeepsOrder) {
  // Two taps fed at once: every edge gets its own frame, and the release's frame keeps the point
  // let go at (the move fed after it waits with the second press).
  driver::FeedPress(0.1f, 0.1f);
  driver::FeedRelease();
  driver::FeedMove(0.2f, 0.2f);
  driver::FeedPress(0.3f, 0.3f);
  driver::FeedRelease();
  Engine::Frame();
  EXPECT_EQ(PointerState(), "DH");
  EXPECT_EQ(Input::viewportPosition(), glm::vec2(0.1f, 0.1f));
  Engine::Frame();
  EXPECT_EQ(PointerState(), "U");
  EXPECT_EQ(Input::viewportPosition(), glm::vec2(0.1f, 0.1f));
  Engine::Frame();
  EXPECT_EQ(PointerState(), "DH");
  EXPECT_EQ(Input::viewportPosition(), glm::vec2(0.3f, 0.3f));
  EXPECT_EQ(RunFrames(2), (std::vector<std::string>{"U", ""}));
}

TEST_F(InputSnapshot, PressWhileHeldMovesAndStrayReleaseIsIgnored) {
  driver::FeedRelease();  // nothing held: ignored, and it makes no edge that would delay the press
  driver::FeedPress(0.1f, 0.1f);
  Engine::Frame();
  EXPECT_EQ(PointerState(), "DH");
  driver::FeedPress(0.4f, 0.6f);
  Engine::Frame();
  EXPECT_EQ(PointerState(), "H");
  EXPECT_EQ(Input::viewportPosition(), glm::vec2(0.4f, 0.6f));
  EXPECT_EQ(Input::pressCanvasPosition(), Screen::ViewportToCanvas({0.1f, 0.1f}));
}

TEST_F(InputSnapshot, PositionsInPixelsAndCanvasUnitsAreYUp) {
  driver::FeedPress(0.25f, 0.1f);
  Engine::Frame();
  ExpectNear(Input::mousePosition(), {270.0f, 2106.0f});
  ExpectNear(Input::canvasPosition(), {270.0f, 2106.0f});
  // Half the pixels: the canvas keeps 1080 units across and the screen's aspect.
  Screen::SetSize(540, 1170);
  ExpectNear(Input::mousePosition(), {135.0f, 1053.0f});
  ExpectNear(Input::canvasPosition(), {270.0f, 2106.0f});
  EXPECT_EQ(Screen::scaleFactor(), 0.5f);
  Screen::SetSize(1080, 1080);
  EXPECT_EQ(Screen::canvasSize(), glm::vec2(1080.0f, 1080.0f));
}

TEST_F(InputSnapshot, KeysAreDownForOneFrameByLowerCaseName) {
  driver::FeedKey("Escape");
  driver::FeedKey("o");
  EXPECT_FALSE(Input::GetKeyDown("o"));  // not before the snapshot
  Engine::Frame();
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::GetKey("ESCAPE"));
  EXPECT_TRUE(Input::GetKeyDown("o"));
  EXPECT_FALSE(Input::GetKeyDown("up"));
  Engine::Frame();
  EXPECT_FALSE(Input::GetKey("o"));
}

TEST_F(InputSnapshot, ResetDropsHeldAndPendingInput) {
  driver::FeedPress(0.5f, 0.5f);
  Engine::Frame();
  driver::FeedRelease();
  driver::FeedKey("space");
  Engine::Reset();
  EXPECT_EQ(RunFrames(1), (std::vector<std::string>{""}));
  EXPECT_FALSE(Input::GetKey("space"));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(0.0f));
}

TEST_F(InputSnapshot, JoystickDeflectsByRadiusClampedToTheCircleYUp) {
  Joystick* stick = CreateGameObject("stick")->AddComponent<Joystick>();
  stick->radius = 100.0f;
  // Canvas 1080 x 2340; a viewport step of 0.01 across is 10.8 units, down is 23.4 units.
  struct Case {
    glm::vec2 to;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {{0.5f, 0.5f - 50.0f / 2340.0f}, {0.0f, 0.5f}},                        // upward drag reads vertical > 0
      {{0.5f + 54.0f / 1080.0f, 0.5f}, {0.54f, 0.0f}},                       // inside the circle: linear
      {{0.5f - 300.0f / 1080.0f, 0.5f + 400.0f / 2340.0f}, {-0.6f, -0.8f}},  // outside: clamped
  };
  driver::FeedPress(0.5f, 0.5f);
  Engine::Frame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  for (const Case& c : cases) {
    driver::FeedMove(c.to);
    Engine::Frame();
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
    EXPECT_LE(glm::length(stick->Direction()), 1.0f + 1e-6f);
  }
  stick->SetEnabled(false);
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  stick->SetEnabled(true);
  driver::FeedRelease();
  Engine::Frame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  // A new press is a new centre.
  driver::FeedPress(0.9f, 0.9f);
  Engine::Frame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(InputSnapshot, OtherFingersCountAsTouchesAndLeaveThePointerAlone) {
  driver::FeedPress(0.3f, 0.3f);
  Engine::Frame();
  driver::FeedOtherTouches(1);
  driver::FeedMove(0.4f, 0.4f);
  Engine::Frame();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(PointerState(), "H");
  ExpectNear(Input::viewportPosition(), {0.4f, 0.4f});
  // The touch comes up alone; the other finger stays.
  driver::FeedRelease();
  Engine::Frame();
  EXPECT_EQ(PointerState(), "U");
  EXPECT_EQ(Input::touchCount(), 1);
  driver::FeedOtherTouches(0);
  Engine::Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

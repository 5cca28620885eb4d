/*
 * Checks how rectangles on a canvas are worked out from anchors, pivot, size, scale and layout
 * groups. A rectangle is its lower-left corner and its size, in canvas units with x right and y
 * up. The tests change a field and read the result at once, without running a frame, so values
 * must be current whenever they are read. Many expected numbers derive from the fixture's panel at
 * (340, 1070), so changing its size or the canvas invalidates them.
 */
#include "EngineFixture.h"
#include "platform/device/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace eng;
using namespace eng::ui;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

RectTransform* Widget(const char* name, GameObject* parent, glm::vec2 size = glm::vec2(100.0f)) {
  RectTransform* rt = CreateGameObject(name, parent)->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  return rt;
}

// A screen canvas (1080 x 2340) holding a 400 x 200 panel at its centre: (340, 1070)-(740, 1270).
class UiRect : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    panel = Widget("Panel", canvas, {400.0f, 200.0f});
  }
  GameObject* canvas = nullptr;
  RectTransform* panel = nullptr;
};

}  // namespace

// On each axis the size is the anchors' span of the parent plus sizeDelta, and the pivot sits at
// the anchor point plus the position. For the top-right case x is 340 + 400 - 10 - 100 = 630 and y
// is 1070 + 200 - 20 - 50 = 1200. The inset case gets a width of 400 - 20 = 380 and, with its
// pivot in the middle, loses 10 on either side.
TEST_F(UiRect, AnchorsPivotAndSizeGiveTheComputedRect) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
  };
  const Case cases[] = {
      {"point at the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {490, 1145, 100, 50}},
      {"point at bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {350, 1090, 100, 50}},
      {"point at top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {630, 1200, 100, 50}},
      {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {340, 1070, 400, 200}},
      {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 1090, 380, 160}},
      {"stretched, inset, pivot bottom-left",
       {0, 0},
       {1, 1},
       {0, 0},
       {0, 0},
       {-20, -40},
       {340, 1070, 380, 160}},
      {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {340, 1230, 400, 30}},
  };
  // One child serves all the cases; each sets all five inputs, so nothing carries over from the
  // case before.
  RectTransform* child = Widget("Child", panel->gameObject());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->pivot = c.pivot;
    child->anchoredPosition = c.position;
    child->sizeDelta = c.sizeDelta;
    ExpectRect(child->worldRect(), c.expected);
    // The local rectangle is measured from the pivot: a 100 x 50 widget with a centred pivot gives
    // (-50, -25, 100, 50).
    ExpectRect(child->rect(), {-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height,
                               c.expected.width, c.expected.height});
    EXPECT_NEAR(child->position().x, c.expected.x + c.pivot.x * c.expected.width, 1e-3f);
    EXPECT_NEAR(child->position().y, c.expected.y + c.pivot.y * c.expected.height, 1e-3f);
  }
}

TEST_F(UiRect, FollowsTheParentAndItsScaleOnDemand) {
  RectTransform* child = Widget("Child", panel->gameObject(), {100, 50});
  child->SetAnchors({0, 0}, {0, 0});
  child->pivot = {0, 0};
  child->anchoredPosition = {10, 20};
  ExpectRect(child->worldRect(), {350, 1090, 100, 50});
  panel->anchoredPosition = {100, 0};  // no refresh call: read again
  ExpectRect(child->worldRect(), {450, 1090, 100, 50});
  panel->anchoredPosition = {0, 0};
  panel->transform().localScale = {2, 2, 1};  // about the panel's pivot, the canvas centre
  ExpectRect(panel->worldRect(), {140, 970, 800, 400});
  // The child's corner was 190 left of and 80 below the scaling centre (540, 1170); doubled, it
  // lies 380 left and 160 below, and its size doubles too.
  ExpectRect(child->worldRect(), {160, 1010, 200, 100});
  // An object without a RectTransform passes its parent's rectangle through.
  GameObject* plain = CreateGameObject("Plain", panel->gameObject());
  child->gameObject()->SetParent(plain, false);
  ExpectRect(child->worldRect(), {160, 1010, 200, 100});
}

TEST_F(UiRect, SizeAndPositionSettersKeepTheAnchors) {
  RectTransform* child = Widget("Child", panel->gameObject());
  child->Stretch();
  child->SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
  child->SetSizeWithCurrentAnchors(Axis::Vertical, 50);
  EXPECT_EQ(child->anchorMin, glm::vec2(0, 0));
  EXPECT_EQ(child->anchorMax, glm::vec2(1, 1));
  // With stretched anchors sizeDelta is the difference from the parent: 100 - 400 = -300 and 50 -
  // 200 = -150.
  EXPECT_EQ(child->sizeDelta, glm::vec2(-300, -150));
  ExpectRect(child->worldRect(), {490, 1145, 100, 50});
  panel->transform().localScale = {2, 2, 1};
  // The target is in canvas units, so the setter has to undo the parent's scale of 2 for the
  // read-back to match.
  child->SetPosition({100, 200});
  EXPECT_NEAR(child->position().x, 100, 1e-3f);
  EXPECT_NEAR(child->position().y, 200, 1e-3f);
}

TEST_F(UiRect, ScreenCanvasFollowsTheScreenAspect) {
  ExpectRect(canvas->GetComponent<RectTransform>()->worldRect(), {0, 0, 1080, 2340});
  Screen::SetSize(2160, 1080);
  // The canvas stays 1080 units wide and its height follows the aspect: 1080 * 1080 / 2160 = 540.
  // The centred panel then starts at (540 - 200) / 2 = 170.
  ExpectRect(canvas->GetComponent<RectTransform>()->worldRect(), {0, 0, 1080, 540});
  ExpectRect(panel->worldRect(), {340, 170, 400, 200});
}

TEST_F(UiRect, WorldSpaceCanvasSitsOnItsTargetThroughTheProjection) {
  GameObject* enemy = CreateGameObject("Enemy");
  enemy->transform().localPosition = {2, 0, 5};
  GameObject* bar = CreateGameObject("HealthBar");
  Canvas* c = bar->AddComponent<Canvas>();
  c->worldSpace = true;
  c->followTarget = enemy;
  RectTransform* rt = bar->AddComponent<RectTransform>();
  rt->sizeDelta = {200, 40};
  rt->pivot = {0.5f, 0};
  RectTransform* fill = Widget("Fill", bar);
  fill->Stretch();
  // Default: top-down, origin at the centre, 2340 px over 20 world units (117 px a unit), x right, z up.
  ExpectRect(WorldRectOf(bar), {674, 1755, 200, 40});
  ExpectRect(fill->worldRect(), {674, 1755, 200, 40});
  c->followOffset = {0, 0, -1};
  ExpectRect(rt->worldRect(), {674, 1638, 200, 40});

  // The hook gives screen pixels; at half the pixels per unit the canvas point doubles.
  Screen::SetSize(540, 1170);
  SetWorldToScreen([](glm::vec3) { return glm::vec2(100, 200); });
  // 1080 units over 540 pixels is a factor of 2, so (100, 200) becomes (200, 400), and half the
  // width comes off x.
  ExpectRect(rt->worldRect(), {100, 400, 200, 40});
  Engine::Reset();
  // The reset drops the hook and brings back the default screen, so the world origin is at its
  // centre again.
  EXPECT_EQ(WorldToScreen({0, 0, 0}), glm::vec2(540, 1170));
}

TEST_F(UiRect, VerticalLayoutStacksTheActiveChildren) {
  panel->sizeDelta = {400, 600};  // (340, 870)-(740, 1470)
  auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 0, 20, 0};
  group->spacing = 5;
  RectTransform* a = Widget("A", panel->gameObject(), {100, 50});
  RectTransform* hidden = Widget("Hidden", panel->gameObject(), {100, 500});
  hidden->gameObject()->SetActive(false);
  RectTransform* b = Widget("B", panel->gameObject(), {120, 60});
  b->pivot = {0, 0};  // the pivot is kept; the rectangle lands in place all the same
  RectTransform* c = Widget("C", panel->gameObject(), {80, 40});
  // The stack starts 20 below the panel's top at 1470 and 10 in from the left, so A occupies 1400
  // to 1450. B's top is 5 lower, at 1395, and its bottom 60 below that, at 1335. The hidden child
  // takes neither room nor spacing.
  ExpectRect(a->worldRect(), {350, 1400, 100, 50});
  ExpectRect(b->worldRect(), {350, 1335, 120, 60});
  ExpectRect(c->worldRect(), {350, 1290, 80, 40});
  // Changes are picked up when read: the first child gone, the others move up.
  a->gameObject()->SetActive(false);
  ExpectRect(b->worldRect(), {350, 1390, 120, 60});
  group->SetEnabled(false);  // a disabled group leaves the children where they are
  panel->sizeDelta = {400, 800};
  // Growing to 800 raises the panel's top by 100 and B goes with it, from 1390 to 1490: the
  // placement the group left behind is tied to the top edge.
  ExpectRect(b->worldRect(), {350, 1490, 120, 60});
}

TEST_F(UiRect, HorizontalLayoutSharesTheRowWhenItControlsSize) {
  panel->sizeDelta = {400, 600};
  auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  group->childControlWidth = group->childControlHeight = true;
  RectTransform* kids[] = {Widget("A", panel->gameObject()), Widget("B", panel->gameObject()),
                           Widget("C", panel->gameObject())};
  const float w = 380.0f / 3.0f;
  for (int i = 0; i < 3; ++i)
    ExpectRect(kids[i]->worldRect(), {340 + static_cast<float>(i) * (w + 10), 870, w, 600});

  // Leaving the size: the row of 3 x 100 + 20 is centred, and each child centred across.
  group->childControlWidth = group->childControlHeight = false;
  group->childAlignment = Alignment::MiddleCenter;
  for (RectTransform* kid : kids) kid->sizeDelta = {100, 100};  // the controlled sizes stay written
  kids[1]->sizeDelta = {100, 200};
  // The 320-unit row leaves 80 spare, so it starts 40 in, at 380. Across the row, both heights are
  // centred on y 1170.
  ExpectRect(kids[0]->worldRect(), {380, 1120, 100, 100});
  ExpectRect(kids[1]->worldRect(), {490, 1070, 100, 200});
  ExpectRect(kids[2]->worldRect(), {600, 1120, 100, 100});
}

TEST_F(UiRect, GridFillsRowsOfFixedColumns) {
  panel->sizeDelta = {400, 600};  // top-left (340, 1470)
  auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {10, 20};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  RectTransform* kids[] = {Widget("A", panel->gameObject(), {1, 1}), Widget("B", panel->gameObject(), {1, 1}),
                           Widget("C", panel->gameObject(), {1, 1})};
  // The cell size replaces the children's own 1 x 1. Cells start at the top-left, and the third
  // child wraps to a second row 80 + 20 lower.
  ExpectRect(kids[0]->worldRect(), {340, 1390, 100, 80});
  ExpectRect(kids[1]->worldRect(), {450, 1390, 100, 80});
  ExpectRect(kids[2]->worldRect(), {340, 1290, 100, 80});
  // Flexible: as many columns as fit 400 units (3 of 100 + 10).
  grid->constraint = GridLayoutGroup::Constraint::Flexible;
  // Three columns take 320 units and a fourth would need 430, so the third child joins the first
  // row at 340 + 2 * 110 = 560.
  ExpectRect(kids[2]->worldRect(), {560, 1390, 100, 80});
}

// The widget painter, without a window: an ImGui context with a built font atlas and no back
// end, whose draw list's vertices show where and how each widget is drawn.
#include "platform/window/WidgetPainter.h"

#include <cfloat>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/EngineFixture.h"
#include "platform/base/Log.h"
#include "platform/device/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"
#include "platform/window/Fonts.h"
#include "platform/window/Icons.h"

using namespace eng;
using namespace eng::ui;
using eng::window::Letterbox;

namespace {

using ui_fixture::ScreenCanvas;
using ui_fixture::Widget;

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};
// The same three colours as packed vertex values. Vertices are matched by exact colour, so a tint
// or a changed alpha makes a widget drop out of the match.
constexpr ImU32 kRed32 = IM_COL32(255, 0, 0, 255);
constexpr ImU32 kGreen32 = IM_COL32(0, 255, 0, 255);
constexpr ImU32 kBlue32 = IM_COL32(0, 0, 255, 255);

// The tests give the widgets they follow distinct colours, call Paint, and then find those colours
// again in the returned draw list with Bounds, Count, FirstVertex and Area. The ImGui context and
// fonts are shared by the whole suite, while the box, the scale and the open-frame flag belong to
// one test.
class WidgetPainter : public EngineTest {
 protected:
  static void SetUpTestSuite() {
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no settings file: parallel test programs would share it
    eng::log::SetConsoleEnabled(false);
    // Fonts go in before the atlas is built below; the result lets the font tests skip where the
    // faces are missing.
    fontsFound = eng::window::LoadFonts();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Called for its side effect: it builds the atlas, which a back end would otherwise do and
    // which NewFrame needs. The pixels themselves are not used.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  static void TearDownTestSuite() { ImGui::DestroyContext(); }

  // Paints into a fresh frame's background list for a window of that size.
  ImDrawList& Paint(int windowWidth, int windowHeight) {
    // Closes the frame a previous Paint left open, so a test can paint repeatedly; ImGui does not
    // accept a second NewFrame inside an open frame.
    if (framed_) ImGui::EndFrame();
    box = Letterbox::Fit(windowWidth, windowHeight);
    // The screen is the picture between the bands, not the whole window, and has to be set before
    // the widgets are painted.
    Screen::SetSize(box.width, box.height);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    io.DeltaTime = 1.0f / 60.0f;
    io.DisplayFramebufferScale = framebufferScale;
    ImGui::NewFrame();
    framed_ = true;
    // ImGui reuses this list from frame to frame, so a caller must take what it needs from the
    // result before the next Paint.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    eng::window::PaintWidgets(list, box);
    return list;
  }
  // Ends the painted frame (the font atlas is locked while a frame is open).
  void EndPaint() {
    // The flag makes a second call harmless, which TearDown relies on after a test that has
    // already ended its frame.
    if (framed_) ImGui::EndFrame();
    framed_ = false;
  }
  void TearDown() override {
    // The context outlives the test but framed_ does not: a frame left open here would be unknown
    // to the next test's Paint.
    EndPaint();
    EngineTest::TearDown();
  }

  // The vertices of exactly that colour (anti-aliased fringes have alpha 0, so are left out).
  static ImRect Bounds(const ImDrawList& list, ImU32 colour) {
    // Starts inside out so that the first vertex added sets both corners. With no match it stays
    // that way, and ExpectNear fails on the huge values.
    ImRect r(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
    for (const ImDrawVert& v : list.VtxBuffer)
      if (v.col == colour) r.Add(v.pos);
    return r;
  }
  // Counts vertices, not shapes: a glyph is one quad, so four letters give 16.
  static int Count(const ImDrawList& list, ImU32 colour) {
    int n = 0;
    for (const ImDrawVert& v : list.VtxBuffer) n += v.col == colour;
    return n;
  }
  // Vertices are appended as widgets are painted, so a lower index means drawn earlier and
  // therefore further back. Gives -1 when the colour is absent.
  static int FirstVertex(const ImDrawList& list, ImU32 colour) {
    for (int i = 0; i < list.VtxBuffer.Size; ++i)
      if (list.VtxBuffer[i].col == colour) return i;
    return -1;
  }
  // The area covered by the triangles whose first vertex has that colour.
  static float Area(const ImDrawList& list, ImU32 colour) {
    // Sums half the cross product of two edges, with abs so that winding does not matter: (0,0),
    // (400,0), (0,200) gives 40000. Overlapping triangles count twice, so a matching total also
    // speaks against overlap.
    float area = 0.0f;
    for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
      const ImDrawVert& a = list.VtxBuffer[list.IdxBuffer[i]];
      if (a.col != colour) continue;
      const ImVec2 b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos,
                   c = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
      area += 0.5f * std::abs((b.x - a.pos.x) * (c.y - a.pos.y) - (c.x - a.pos.x) * (b.y - a.pos.y));
    }
    return area;
  }

  // Sets no anchors, and the expected numbers count on the panel being centred in its parent: 100
  // x 100 on a 1080 x 2340 canvas spans (490, 1120) to (590, 1220).
  static Image* Panel(const char* name, GameObject* parent, glm::vec2 size, glm::vec4 colour) {
    Image* image = Widget(name, parent, size)->gameObject()->AddComponent<Image>();
    image->color = colour;
    return image;
  }

  // Written by Paint; tests read it afterwards to turn canvas units into window positions.
  Letterbox box;
  ImVec2 framebufferScale{1.0f, 1.0f};  // drawable pixels per ImGui point
  static inline bool fontsFound = false;

 private:
  bool framed_ = false;
};

void ExpectNear(const ImRect& r, ImVec2 min, ImVec2 max, float tolerance = 1.0f) {
  EXPECT_NEAR(r.Min.x, min.x, tolerance);
  EXPECT_NEAR(r.Min.y, min.y, tolerance);
  EXPECT_NEAR(r.Max.x, max.x, tolerance);
  EXPECT_NEAR(r.Max.y, max.y, tolerance);
}

TEST_F(WidgetPainter, AWidgetLandsWhereItsCanvasRectangleIsInAnyWindow) {
  GameObject* canvas = ScreenCanvas("Canvas");
  RectTransform* rt = Panel("Panel", canvas, {200, 100}, kRed)->gameObject()->GetComponent<RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});  // top-left corner, 100 units in and 50 down
  rt->pivot = {0, 1};
  // Canvas y grows upwards and picture y downwards, hence the minus. With the pivot at its
  // top-left corner, the panel spans (100, 50) to (300, 150) in units from the top-left.
  rt->anchoredPosition = {100, -50};
  // Overhangs its parent on the left: a Normal image clips nothing.
  RectTransform* child =
      Panel("Child", rt->gameObject(), {100, 50}, kGreen)->gameObject()->GetComponent<RectTransform>();
  // The child's centre sits on the middle of the parent's left edge, (100, 100), so its 100 x 50
  // units span (50, 75) to (150, 125).
  child->SetAnchors({0, 0.5f}, {0, 0.5f});

  struct Case {
    int w, h;
  };
  // The first window has the canvas's own shape, the second is too wide for it and the third too
  // tall, so bands appear at the sides and then above and below.
  for (const Case c : {Case{540, 1170}, Case{1400, 1170}, Case{1080, 3000}}) {
    ImDrawList& list = Paint(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // Pixels per canvas unit: a picture 540 wide gives 0.5, which puts the red panel at (50, 25)
    // to (150, 75) from the picture's corner.
    const float s = static_cast<float>(box.width) / 1080.0f;
    const ImVec2 origin(static_cast<float>(box.x), static_cast<float>(box.y));
    ExpectNear(Bounds(list, kRed32), {origin.x + 100 * s, origin.y + 50 * s},
               {origin.x + 300 * s, origin.y + 150 * s});
    ExpectNear(Bounds(list, kGreen32), {origin.x + 50 * s, origin.y + 75 * s},
               {origin.x + 150 * s, origin.y + 125 * s});
    // Nothing spills into the bands: the picture is the clip rectangle.
    for (const ImDrawCmd& cmd : list.CmdBuffer)
      if (cmd.ElemCount > 0) {
        // In a clip rectangle x is the left edge and z the right. Commands without elements draw
        // nothing and are passed over.
        EXPECT_EQ(cmd.ClipRect.x, origin.x);
        EXPECT_EQ(cmd.ClipRect.z, origin.x + static_cast<float>(box.width));
      }
  }
  // On a high-density display the draw list is in points: half as many as pixels here.
  framebufferScale = ImVec2(2.0f, 2.0f);
  // The window size is given in pixels, where the panel spans (100, 50) to (300, 150); dividing by
  // the scale of 2 gives these points.
  ExpectNear(Bounds(Paint(1080, 2340), kRed32), {50, 25}, {150, 75});
}

TEST_F(WidgetPainter, TextsSitInTheirRectangleByAlignment) {
  struct Case {
    Alignment alignment;
    float fx, fy;  // where the text's middle lies in the rectangle, 0..1 from the top-left
  };
  for (const Case c : {Case{Alignment::MiddleCenter, 0.5f, 0.5f}, Case{Alignment::UpperLeft, 0.0f, 0.0f},
                       Case{Alignment::LowerRight, 1.0f, 1.0f}}) {
    // Clears the previous case's canvas, whose label would otherwise add its glyphs to the count.
    Engine::Reset();
    GameObject* canvas = ScreenCanvas("Canvas");
    Text* text = Widget("Label", canvas, {600, 200})->gameObject()->AddComponent<Text>();
    text->text = "PLAY 敌人";
    text->fontSize = 60;
    text->color = kBlue;
    text->alignment = c.alignment;
    ImDrawList& list = Paint(540, 1170);  // half a pixel a unit
    const ImRect drawn = Bounds(list, kBlue32);
    // The space yields no quad, so seven characters make 24 vertices.
    ASSERT_EQ(Count(list, kBlue32), 6 * 4) << "a quad for each of P, L, A, Y and the two CJK glyphs";
    EXPECT_NEAR(drawn.GetHeight(), 30.0f, 12.0f);  // 60 units at 0.5
    // The rectangle is 300 x 100 pixels about the picture's centre: (120, 535) to (420, 635). The
    // text's own edge (or middle) on the side it is aligned to lies on the rectangle's.
    EXPECT_NEAR(drawn.Min.x + (drawn.Max.x - drawn.Min.x) * c.fx, 120.0f + 300.0f * c.fx, 4.0f);
    // The vertical slack is wider because glyph quads do not fill the height of a line: the
    // lower-right case expects a bottom edge near 635, give or take 10.
    EXPECT_NEAR(drawn.Min.y + (drawn.Max.y - drawn.Min.y) * c.fy, 535.0f + 100.0f * c.fy, 10.0f);
  }
}

TEST_F(WidgetPainter, ATextScalesWithItsObjectAndScaledToNothingIsGone) {
  const struct {
    float scale;
    int quads;  // glyphs drawn
    float height;
  } cases[] = {{1.0f, 4, 30.0f}, {2.0f, 4, 60.0f}, {0.0f, 0, 0.0f}};
  for (const auto& c : cases) {
    Engine::Reset();
    GameObject* canvas = ScreenCanvas("Canvas");
    RectTransform* card = Widget("Card", canvas, {600, 200});
    // The scale is set on the parent, so the label has to inherit it: 60 units at half a pixel are
    // 30 pixels high, and 60 at scale 2.
    card->transform().localScale = glm::vec3(c.scale);
    Text* text = Widget("Label", card->gameObject(), {600, 200})->gameObject()->AddComponent<Text>();
    text->text = "PLAY";
    text->fontSize = 60;
    text->color = kBlue;
    text->alignment = Alignment::MiddleCenter;
    ImDrawList& list = Paint(540, 1170);  // half a pixel a unit
    EXPECT_EQ(Count(list, kBlue32), 4 * c.quads) << "scale " << c.scale;
    // With no glyphs drawn, Bounds is inside out and its height means nothing.
    if (c.quads > 0) {
      EXPECT_NEAR(Bounds(list, kBlue32).GetHeight(), c.height, 0.4f * c.height) << c.scale;
    }
  }
}

TEST_F(WidgetPainter, FillsDrawPartOfTheImage) {
  struct Case {
    Image::FillMethod method;
    float amount;
    ImVec2 min, max;  // fractions of the 400 x 200 pixel rectangle, from its top-left
  };
  // A horizontal fill grows from the left and a vertical one from the bottom: a quarter ends at x
  // = 340 + 100 = 440, and a half starts at y = 1070 + 100 = 1170.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0.25f, {0, 0}, {0.25f, 1}},
      {Image::FillMethod::Vertical, 0.5f, {0, 0.5f}, {1, 1}},
      {Image::FillMethod::Radial360, 0.25f, {0.5f, 0}, {1, 0.5f}},  // clockwise from the top
      {Image::FillMethod::Radial360, 0.75f, {0, 0}, {1, 1}},
      {Image::FillMethod::None, 0.0f, {0, 0}, {1, 1}},  // no fill method: drawn whole
  };
  for (const Case& c : cases) {
    Engine::Reset();
    Image* image = Panel("Bar", ScreenCanvas("Canvas"), {400, 200}, kRed);
    image->fillMethod = c.method;
    image->SetFillAmount(c.amount);
    ImDrawList& list = Paint(1080, 2340);  // a pixel a unit: the rectangle is (340, 1070) to (740, 1270)
    SCOPED_TRACE(static_cast<int>(c.method));
    ExpectNear(Bounds(list, kRed32), {340 + 400 * c.min.x, 1070 + 200 * c.min.y},
               {340 + 400 * c.max.x, 1070 + 200 * c.max.y});
    // Three quarters of a turn already touch all four sides, so the bounds cannot tell it from a
    // full image. The area can: 400 x 200 x 0.75 is 60000 square pixels.
    if (c.method == Image::FillMethod::Radial360) {
      EXPECT_NEAR(Area(list, kRed32), 400 * 200 * c.amount, 1.0f);
    }
  }
  Engine::Reset();
  Image* empty = Panel("Bar", ScreenCanvas("Canvas"), {400, 200}, kRed);
  empty->fillMethod = Image::FillMethod::Horizontal;
  empty->SetFillAmount(0.0f);
  // An empty fill must add no vertices, not a rectangle of zero width.
  EXPECT_EQ(Count(Paint(1080, 2340), kRed32), 0);
  // An empty gauge still shows its track; its arc grows with the fill.
  empty->sprite = "PowerRing";
  empty->fillMethod = Image::FillMethod::Radial360;
  // The track has its own colour, so it can be counted apart from the red arc.
  const ImU32 track = IM_COL32(255, 255, 255, 90);
  ImDrawList& gauge = Paint(1080, 2340);
  EXPECT_GT(Count(gauge, track), 0);
  EXPECT_EQ(Count(gauge, kRed32), 0);
  // The gauge list is finished with by now; the Paint below fills it anew.
  empty->SetFillAmount(0.5f);
  const ImRect arc = Bounds(Paint(1080, 2340), kRed32);
  // The ring's centre is at x = 540, and a few pixels are allowed to its left.
  EXPECT_GT(arc.Min.x, 535.0f);  // the right half of the ring, clockwise from the top
}

TEST_F(WidgetPainter, AnInvertedImageIsDrawnOutsideTheHolesOfItsCanvas) {
  GameObject* canvas = ScreenCanvas("Canvas");
  RectTransform* dark = Widget("Dark", canvas);
  // Stretched over the canvas, the layer would cover 1080 x 2340 pixels if nothing cut it.
  dark->Stretch();
  Image* layer = dark->gameObject()->AddComponent<Image>();
  layer->color = kBlue;
  layer->maskMode = Image::MaskMode::Inverted;
  // The hole comes after the layer it cuts, and is clear.
  Image* hole = Panel("Hole", canvas, {200, 100}, {1, 1, 1, 0});
  // The hole is centred, so it takes (440, 1120) to (640, 1220) out of the layer.
  hole->maskMode = Image::MaskMode::Hole;
  // A hole on another canvas cuts nothing here.
  Panel("Elsewhere", ScreenCanvas("Other"), {1000, 2000}, {0, 0, 0, 0})->maskMode = Image::MaskMode::Hole;

  ImDrawList& list = Paint(1080, 2340);
  // 2527200 less 20000 leaves 2507200. A cut by the other canvas's larger hole would remove far
  // more.
  EXPECT_NEAR(Area(list, kBlue32), 1080.0f * 2340.0f - 200.0f * 100.0f, 1.0f);
  // The area alone would not show where the gap is. The comparisons are strict, since the corners
  // of the pieces may lie on the hole's edge.
  for (const ImDrawVert& v : list.VtxBuffer)
    if (v.col == kBlue32) {
      EXPECT_FALSE(v.pos.x > 440 && v.pos.x < 640 && v.pos.y > 1120 && v.pos.y < 1220);
    }
  ExpectNear(Bounds(list, kBlue32), {0, 0}, {1080, 2340});
}

TEST_F(WidgetPainter, GroupsMultiplyAlphaAndHiddenTreesDrawNothing) {
  GameObject* canvas = ScreenCanvas("Canvas");
  GameObject* group = Widget("Group", canvas)->gameObject();
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Panel("Half", group, {100, 100}, {1, 0, 0, 0.8f});
  // From here on, four ways of hiding a widget are set up in the same green, so that one count
  // covers them: a clear group, a disabled canvas, an inactive object and a disabled image.
  GameObject* clear = Widget("Clear", canvas)->gameObject();
  clear->AddComponent<CanvasGroup>()->alpha = 0.0f;
  Panel("Gone", clear, {100, 100}, kGreen);
  GameObject* off = ScreenCanvas("Off");
  Panel("Gone", off, {100, 100}, kGreen);
  off->GetComponent<Canvas>()->SetEnabled(false);
  Panel("Inactive", canvas, {100, 100}, kGreen)->gameObject()->SetActive(false);
  Panel("Disabled", canvas, {100, 100}, kGreen)->SetEnabled(false);

  ImDrawList& list = Paint(1080, 2340);
  EXPECT_GT(Count(list, IM_COL32(255, 0, 0, 102)), 0);  // 0.8 x 0.5 of 255
  EXPECT_EQ(Count(list, kGreen32), 0);
}

TEST_F(WidgetPainter, DrawsInTheHitTestsOrder) {
  // The higher sort order has to win over creation order, or blue would come out first.
  GameObject* popup = ScreenCanvas("Popup", 5);  // made first, sorted in front
  Panel("Front", popup, {100, 100}, kBlue);
  GameObject* canvas = ScreenCanvas("Canvas");
  Image* parent = Panel("Parent", canvas, {300, 300}, kRed);
  Panel("Child", parent->gameObject(), {100, 100}, kGreen);
  Panel("Later", canvas, {100, 100}, {1, 1, 0, 1});

  ImDrawList& list = Paint(1080, 2340);
  // Back to front: a parent, its child, the parent's later sibling, then the canvas sorted above.
  const int red = FirstVertex(list, kRed32), green = FirstVertex(list, kGreen32);
  const int yellow = FirstVertex(list, IM_COL32(255, 255, 0, 255)), blue = FirstVertex(list, kBlue32);
  // Checking red is enough: a missing colour gives -1, which breaks the chain of comparisons that
  // follows.
  ASSERT_GE(red, 0);
  EXPECT_LT(red, green);
  EXPECT_LT(green, yellow);
  EXPECT_LT(yellow, blue);
}

TEST_F(WidgetPainter, ControlsThatTakeNoPressAreDimmedButDisplayBarsAreNot) {
  GameObject* canvas = ScreenCanvas("Canvas");
  Image* on = Panel("On", canvas, {100, 100}, kRed);
  on->gameObject()->AddComponent<Button>();
  Image* off = Panel("Off", canvas, {100, 100}, kGreen);
  off->gameObject()->AddComponent<Button>()->interactable = false;
  // A health bar: a slider that takes no press, its value shown by a filled image below it.
  GameObject* bar = Widget("Bar", canvas, {200, 20})->gameObject();
  auto* slider = bar->AddComponent<Slider>();
  slider->interactable = false;
  slider->SetValueWithoutNotify(0.5f);
  RectTransform* fillRect = Widget("Fill", bar);
  // The fill takes the bar's 200 x 20 units, centred at (440, 1160) to (640, 1180); half of it
  // ends at x = 540.
  fillRect->Stretch();
  Image* fill = fillRect->gameObject()->AddComponent<Image>();
  fill->color = kBlue;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.5f);

  ImDrawList& list = Paint(1080, 2340);
  EXPECT_GT(Count(list, kRed32), 0);
  EXPECT_EQ(Count(list, kGreen32), 0);
  // 255 x 0.55 is 140.25 and 255 x 0.7 is 178.5, both cut down to whole numbers.
  EXPECT_GT(Count(list, IM_COL32(0, 140, 0, 178)), 0) << "dimmed: colour x 0.55, alpha x 0.7";
  // Matching the full blue shows that the bar was not dimmed, although its slider takes no press
  // either.
  ExpectNear(Bounds(list, kBlue32), {440, 1160}, {540, 1180});
}

TEST_F(WidgetPainter, ATogglesCheckShowsWhileItIsOn) {
  GameObject* canvas = ScreenCanvas("Canvas");
  Toggle* toggle = Panel("Sound", canvas, {200, 100}, {1, 1, 1, 1})->gameObject()->AddComponent<Toggle>();
  toggle->SetIsOnWithoutNotify(true);
  // Compares the size of the whole list, so the test need not know the check's colour or shape.
  // The number is copied at once because the next Paint reuses the list.
  const int withCheck = Paint(1080, 2340).VtxBuffer.Size;
  toggle->SetIsOnWithoutNotify(false);
  const int without = Paint(1080, 2340).VtxBuffer.Size;
  EXPECT_GT(withCheck, without);
}

TEST_F(WidgetPainter, SpriteNamesMapToIconsAndAnUnknownNameWarnsOnce) {
  using eng::window::Icon;
  using eng::window::IconFor;
  struct Case {
    const char* sprite;
    Icon icon;
  };
  // Some names hold more than one telling word, and the expected icon fixes which one wins:
  // BossMarker is a sword, while ProgressMarker is a marker.
  const Case cases[] = {
      {"", Icon::Panel},
      {"Coin", Icon::Coin},
      {"Icon_Coin", Icon::Coin},
      {"CastleHeart", Icon::Heart},
      {"Card_Melee_Swordsmen", Icon::Card},
      {"Chest_Golden_Closed", Icon::Chest},
      {"TurnAroundArrow", Icon::TurnAround},
      {"AimIcon", Icon::Aim},
      {"PowerRing", Icon::Ring},
      {"PlayButton", Icon::Button},
      {"BannerRibbon", Icon::Banner},
      {"LoadingBackdrop", Icon::Backdrop},
      {"SpecialBadge", Icon::Star},
      {"BossMarker", Icon::Sword},
      {"ProgressMarker", Icon::Marker},
  };
  // Has to exist before the lookups, so that a warning from a known name, the empty one included,
  // would be counted.
  eng::log::Capture capture;
  for (const Case& c : cases) EXPECT_EQ(IconFor(c.sprite), c.icon) << c.sprite;
  EXPECT_EQ(capture.Count(eng::log::Level::Warning), 0);

  Panel("Odd", ScreenCanvas("Canvas"), {100, 100}, kRed)->sprite = "Dragon";
  Paint(1080, 2340);
  Paint(1080, 2340);
  // Two paints met the unknown name, so a warning per frame would give 2 here.
  EXPECT_EQ(capture.Count(eng::log::Level::Warning), 1);
  EXPECT_TRUE(capture.Contains(eng::log::Level::Warning, "\"Dragon\""));
  EXPECT_GT(Count(Paint(1080, 2340), kRed32), 0) << "drawn as a plain panel";
}

TEST_F(WidgetPainter, TheFontsHoldEveryCharacterTheGameShows) {
  if (!fontsFound) GTEST_SKIP() << "the DejaVu or WenQuanYi fonts are not installed";
  const ImFont* font = eng::window::WidgetFont();
  ASSERT_NE(font, nullptr);
  for (const char* s = eng::window::GameCjkCharacters(); *s;) {
    unsigned int c = 0;
    // The call returns the number of bytes it read, which moves s to the next character; the loop
    // ends at the terminating zero.
    s += ImTextCharFromUtf8(&c, s, nullptr);
    // The plain lookup would return the fallback glyph for a missing character and hide the gap.
    EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << c;
  }
  for (const ImWchar c : {ImWchar('A'), ImWchar('0'), ImWchar(0xE9), ImWchar(0x2026)})
    EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << c;
}

TEST_F(WidgetPainter, ACharacterTheAtlasLacksIsBakedOnceAndOneNoFaceHasIsNotAskedForAgain) {
  if (!fontsFound) GTEST_SKIP() << "the DejaVu or WenQuanYi fonts are not installed";
  Text* text = Widget("Label", ScreenCanvas("Canvas"), {600, 200})->gameObject()->AddComponent<Text>();
  // The repeated character shows that a bake counts distinct characters: three are drawn, but one
  // is new and one is in neither face.
  text->text = "丁\u0E01丁";  // a CJK character not baked yet, and a Thai one neither face has
  text->fontSize = 60;
  text->color = kBlue;
  eng::log::Capture capture;
  // This paint has to come before the bake, as it is where the missing characters are met.
  EXPECT_EQ(Count(Paint(1080, 2340), kBlue32), 3 * 4) << "each drawn as the fallback meanwhile";
  EndPaint();
  ASSERT_TRUE(eng::window::BakeMissingGlyphs());
  EXPECT_TRUE(capture.Contains(eng::log::Level::Info, "baked 1 new character; 1 in neither face"));
  // Fetched after the bake, so that the checks look at the rebuilt font.
  const ImFont* font = eng::window::WidgetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->FindGlyphNoFallback(0x4E01), nullptr);
  EXPECT_EQ(font->FindGlyphNoFallback(0x0E01), nullptr);
  for (const char* s = eng::window::GameCjkCharacters(); *s;) {  // the faces came back whole
    unsigned int c = 0;
    s += ImTextCharFromUtf8(&c, s, nullptr);
    EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << c;
  }
  // Meets the Thai character once more, now that it is known to be in neither face.
  Paint(1080, 2340);
  EndPaint();
  EXPECT_FALSE(eng::window::BakeMissingGlyphs()) << "the Thai character is not asked for again";
  // Still the one message from the first bake: a call with nothing to do logs nothing.
  EXPECT_EQ(capture.Count(eng::log::Level::Info), 1);
}

}  // namespace

/*
 * Checks group inheritance, toggles, sliders, listener lists and the look-ups that find and list
 * widgets. The tests act through the components' own methods rather than through fed input, and
 * read results at once with no frames run. Where listeners are involved, their calls are recorded
 * in order, so one comparison at the end shows both which changes were reported and which stayed
 * silent.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "UiFixture.h"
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
#include "platform/ui/Ui.h"

using namespace eng;
using namespace eng::ui;

namespace {

using ui_fixture::ScreenCanvas;
using ui_fixture::Widget;

using UiWidgets = EngineTest;

}  // namespace

// Alpha multiplies down the tree, while interactable and blocksRaycasts turn false as soon as one
// counted group on the way says so. Leaf gets 0.5 * 0.5 * 0.8 = 0.2 and is not interactable
// because of Middle.
TEST_F(UiWidgets, GroupsInheritAlphaInteractionAndBlockingThroughNesting) {
  GameObject* outer = ScreenCanvas("Canvas");
  GameObject* middle = Widget("Middle", outer)->gameObject();
  GameObject* inner = Widget("Inner", middle)->gameObject();
  GameObject* leaf = Widget("Leaf", inner)->gameObject();
  auto* a = outer->AddComponent<CanvasGroup>();
  auto* b = middle->AddComponent<CanvasGroup>();
  auto* c = inner->AddComponent<CanvasGroup>();
  a->alpha = 0.5f;
  b->alpha = 0.5f;
  b->interactable = false;
  c->alpha = 0.8f;

  struct Expect {
    GameObject* object;
    float alpha;
    bool interactable, blocks;
  };
  auto check = [](const char* what, std::initializer_list<Expect> rows) {
    SCOPED_TRACE(what);
    for (const Expect& e : rows) {
      SCOPED_TRACE(e.object->name);
      const GroupState s = GroupStateOf(e.object);
      EXPECT_FLOAT_EQ(s.alpha, e.alpha);
      EXPECT_EQ(s.interactable, e.interactable);
      EXPECT_EQ(s.blocksRaycasts, e.blocks);
    }
  };
  check("nested", {{outer, 0.5f, true, true}, {middle, 0.25f, false, true}, {leaf, 0.2f, false, true}});
  c->blocksRaycasts = false;
  check("inner stops raycasts", {{middle, 0.25f, false, true}, {leaf, 0.2f, false, false}});
  // Nothing above Inner counts now, so Leaf has 0.8 and is free of Middle's flag; Inner's own
  // raycast flag still holds.
  c->ignoreParentGroups = true;
  check("inner ignores its parents", {{inner, 0.8f, true, false}, {leaf, 0.8f, true, false}});
  c->ignoreParentGroups = false;
  // Without Middle the alpha is 0.5 * 0.8 = 0.4 and interaction returns; raycasts stay off, since
  // that flag is Inner's.
  b->SetEnabled(false);
  check("a disabled group counts for nothing", {{leaf, 0.4f, true, false}});
}

TEST_F(UiWidgets, TogglesNotifyOnlyRealChanges) {
  Toggle* t = Widget("Toggle", ScreenCanvas("Canvas"))->gameObject()->AddComponent<Toggle>();
  std::vector<bool> heard;
  t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  // Turns the toggle on silently, so the SetIsOn(true) after it meets an unchanged value and the
  // first report is the change to false.
  t->SetIsOnWithoutNotify(true);
  t->SetIsOn(true);  // no change
  t->SetIsOn(false);
  t->interactable = false;
  EXPECT_FALSE(t->Click());
  EXPECT_FALSE(t->isOn());
  t->interactable = true;
  EXPECT_TRUE(t->Click());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(UiWidgets, SlidersKeepTheValueInsideTheLimits) {
  Slider* s = Widget("Slider", ScreenCanvas("Canvas"))->gameObject()->AddComponent<Slider>();
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  s->SetMaxValue(10);
  // Clamped before the listeners hear of it, so they get 10 and not 15.
  s->SetValue(15);
  EXPECT_EQ(s->value(), 10);
  s->SetValueWithoutNotify(-3);
  EXPECT_EQ(s->value(), 0);
  s->SetValue(2.4f);
  s->SetWholeNumbers(true);  // re-rounds the value: 2
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.2f);
  s->SetNormalizedValue(0.66f);  // 6.6 rounds to 7
  s->SetMaxValue(5);             // new limits pull the value in
  // The value is already 5, so nothing is reported. With no span between the limits the normalized
  // value is 0, where a plain division would be by zero.
  s->SetMinValue(5);
  EXPECT_EQ(s->normalizedValue(), 0);  // min == max
  EXPECT_EQ(heard, (std::vector<float>{10, 2.4f, 2, 7, 5}));
}

// The first click gives "abcd"; the eight listeners it adds wait for the next one. By then the
// first listener is removed by its id and the second has gone with its owner, so the second click
// gives "cd" and eight x.
TEST_F(UiWidgets, ListenersCanBeRemovedAndDieWithTheirOwner) {
  Button* b = Widget("Button", ScreenCanvas("Canvas"))->gameObject()->AddComponent<Button>();
  GameObject* screen = CreateGameObject("Screen");
  std::string calls;
  const int first = b->onClick.AddListener([&] { calls += 'a'; });
  b->onClick.AddListener([&] { calls += 'b'; }, screen);
  b->onClick.AddListener([&] {
    calls += 'c';
    // The count is 3 only during the first click; on the second it differs, so the list does not
    // grow again.
    if (b->onClick.listenerCount() == 3)  // from the next click on; the list grows under this call
      for (int i = 0; i < 8; ++i) b->onClick.AddListener([&] { calls += 'x'; });
    calls += 'd';  // and this listener's own captures are still there
  });
  b->Click();
  b->onClick.RemoveListener(first);
  Destroy(screen);
  b->Click();
  EXPECT_EQ(calls, "abcdcdxxxxxxxx");
  EXPECT_EQ(b->onClick.listenerCount(), 9);
  b->onClick.RemoveAllListeners();
  EXPECT_EQ(b->onClick.listenerCount(), 0);
}

TEST_F(UiWidgets, DriverLookUpsFindWidgetsByPath) {
  // Two roots named "Menu": the path resolves in the second, the first lacking the child.
  GameObject* firstMenu = ScreenCanvas("Menu");
  GameObject* menu = ScreenCanvas("Menu");
  RectTransform* shop = Widget("Shop", menu, {200, 100});
  shop->SetAnchors({0, 0}, {0, 0});
  shop->pivot = {0, 0};
  shop->anchoredPosition = {108, 234};  // centre (208, 284)
  RectTransform* label = Widget("Label", shop->gameObject());
  label->gameObject()->AddComponent<Text>()->text = "商店 Shop";
  CreateGameObject("Plain", menu);

  EXPECT_EQ(FindWidget("Menu/Shop/Label"), label);
  EXPECT_EQ(FindWidget("Menu")->gameObject(), firstMenu);  // a root is a widget too
  EXPECT_EQ(FindWidget("Menu/Plain"), nullptr);            // no RectTransform
  EXPECT_EQ(FindWidget("Menu/Missing"), nullptr);
  EXPECT_EQ(FindWidget(""), nullptr);
  EXPECT_EQ(PathOf(label->gameObject()), "Menu/Shop/Label");
  EXPECT_EQ(PathOf(nullptr), "");
  label->gameObject()->SetActive(false);  // inactive widgets are still found
  EXPECT_EQ(FindWidget("Menu/Shop/Label"), label);
  label->gameObject()->SetActive(true);

  const glm::vec2 centre = CentreOf(shop);
  EXPECT_NEAR(centre.x, 208.0f / 1080.0f, 1e-6f);
  // Viewport y is measured from the top while canvas y goes up from the bottom, hence the
  // subtraction.
  EXPECT_NEAR(centre.y, 1.0f - 284.0f / 2340.0f, 1e-6f);
  EXPECT_EQ(CentreOf(nullptr), glm::vec2(-1.0f));
  // The point (-1, -1) given for a missing widget lies off the screen, so a tap aimed at it hits
  // nothing.
  EXPECT_EQ(HitTest(Screen::ViewportToCanvas(CentreOf(nullptr))), nullptr);

  DontDestroyOnLoad(menu);  // the kept scene is searched too
  EXPECT_EQ(FindWidget("Menu/Shop/Label"), label);
}

// Parents are listed before their children. The inactive Off is absent, but widgets that are
// merely not drawn are listed with visible false. A widget without a control, such as the Coins
// text, counts as interactable unless a group says otherwise.
TEST_F(UiWidgets, WidgetListShowsTextVisibilityAndInteraction) {
  GameObject* hud = ScreenCanvas("Hud");
  RectTransform* coins = Widget("Coins", hud);
  coins->gameObject()->AddComponent<Text>()->text = "1,200";
  RectTransform* play = Widget("Play", hud);
  play->gameObject()->AddComponent<Image>();
  play->gameObject()->AddComponent<Button>()->interactable = false;
  RectTransform* faded = Widget("Faded", hud);
  // Zero alpha hides the whole branch but does not affect interaction; the child's own group is
  // what turns that off.
  faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
  Widget("Child", faded->gameObject())->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  RectTransform* clear = Widget("Clear", hud);
  clear->gameObject()->AddComponent<Image>()->color.a = 0.0f;
  Widget("Off", hud)->gameObject()->SetActive(false);
  GameObject* hidden = ScreenCanvas("Hidden");
  // Disabling the canvas hides its widgets without taking them out of the list, unlike
  // deactivating an object.
  hidden->GetComponent<Canvas>()->SetEnabled(false);
  Widget("Inside", hidden);
  Widget("Loose", nullptr);  // a rectangle under no canvas is never drawn

  struct Row {
    std::string path, text;
    bool visible, interactable;
  };
  std::vector<Row> rows;
  for (const WidgetInfo& w : Widgets()) rows.push_back({w.path, w.text, w.visible, w.interactable});
  const std::vector<Row> expected = {
      {"Hud", "", true, true},        {"Hud/Coins", "1,200", true, true},    {"Hud/Play", "", true, false},
      {"Hud/Faded", "", false, true}, {"Hud/Faded/Child", "", false, false}, {"Hud/Clear", "", false, true},
      {"Hidden", "", false, true},    {"Hidden/Inside", "", false, true},    {"Loose", "", false, true},
  };
  // Stops here on a length mismatch, since the loop indexes both lists by the same position.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(rows[i].path, expected[i].path);
    EXPECT_EQ(rows[i].text, expected[i].text);
    EXPECT_EQ(rows[i].visible, expected[i].visible);
    EXPECT_EQ(rows[i].interactable, expected[i].interactable);
  }
}

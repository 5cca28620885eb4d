/*
 * Builds a small interface scene in code and registers it under its name for the scene manager to
 * build later. Two helpers make the pieces: one creates an object with a rectangle, the other
 * hangs a text on such an object. The counting button is made from both, and the scene function
 * places three of these and a toggle under one canvas. Results show up as label text, so a driver
 * can tell from the labels which presses arrived.
 */
#include "content/TestScenes.h"

#include <string>

#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace content {
namespace {

using eng::GameObject;
namespace ui = eng::ui;

// Returns the rectangle rather than the object, so callers go through gameObject() to add an
// image, button or text to the same object.
ui::RectTransform* Widget(const char* name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
  GameObject* go = eng::CreateGameObject(name, parent);
  auto* rect = go->AddComponent<ui::RectTransform>();
  rect->anchoredPosition = centre;
  rect->sizeDelta = size;
  return rect;
}

ui::Text* Label(GameObject* parent, std::string text) {
  auto* label = Widget("Label", parent, {0, 0}, {300, 80})->gameObject()->AddComponent<ui::Text>();
  label->text = std::move(text);
  return label;
}

// A button whose label counts its clicks.
void CountingButton(const char* name, GameObject* parent, glm::vec2 centre) {
  GameObject* go = Widget(name, parent, centre, {300, 120})->gameObject();
  go->AddComponent<ui::Image>();
  ui::Text* label = Label(go, std::string(name) + " 0");
  auto* button = go->AddComponent<ui::Button>();
  // The listener owns its name and count, hence mutable: the count starts at 0 and is raised
  // before it is written, so the first click turns "Free 0" into "Free 1". The label is held as a
  // raw pointer and must live as long as the listener; it is a child of the button's own object.
  button->onClick.AddListener([label, name = std::string(name), clicks = 0]() mutable {
    label->text = name + " " + std::to_string(++clicks);
  });
}

// A canvas with a free button, a button under a full-screen blocker, a button under a group that
// lets touches through, and a toggle.
void BuildWidgetBench(eng::Scene&) {
  GameObject* root = eng::CreateGameObject("Bench");
  root->AddComponent<ui::RectTransform>();
  root->AddComponent<ui::Canvas>();
  // The vertical spans don't overlap: this button covers 540 to 660, the covered area -300 to 300,
  // the passing area -900 to -300 and the toggle -1050 to -950. A press therefore tests one case
  // at a time.
  CountingButton("Free", root, {0, 600});

  GameObject* covered = Widget("Covered", root, {0, 0}, {1080, 600})->gameObject();
  CountingButton("Button", covered, {0, 0});
  // Created after the button, so it is the later sibling, and it fills the whole area around it.
  auto* blocker = Widget("Blocker", covered, {0, 0}, {1080, 600})->gameObject()->AddComponent<ui::Image>();
  blocker->color = {0, 0, 0, 0.5f};

  GameObject* passing = Widget("Passing", root, {0, -600}, {1080, 600})->gameObject();
  // Has the same name as the button under "Covered", so only the parent tells the two apart.
  CountingButton("Button", passing, {0, 0});
  GameObject* glass = Widget("Glass", passing, {0, 0}, {1080, 600})->gameObject();
  glass->AddComponent<ui::Image>()->color = {1, 1, 1, 0.2f};
  // The glass has the blocker's size and place; this flag is what makes the two cases differ.
  glass->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;

  GameObject* toggleObject = Widget("Sound", root, {0, -1000}, {200, 100})->gameObject();
  toggleObject->AddComponent<ui::Image>();
  ui::Text* state = Label(toggleObject, "on");
  auto* toggle = toggleObject->AddComponent<ui::Toggle>();
  // Set before the listener is added and without notifying; the label already reads "on", so both
  // start in agreement.
  toggle->SetIsOnWithoutNotify(true);
  toggle->onValueChanged.AddListener([state](bool on) { state->text = on ? "on" : "off"; });
}

}  // namespace

void RegisterTestScenes() { eng::SceneManager::Register(kWidgetBenchScene, BuildWidgetBench); }

}  // namespace content

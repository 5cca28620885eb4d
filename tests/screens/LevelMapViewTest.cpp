/*
 * Runs a level map headlessly, frame by frame, and checks which ten levels it shows, where its
 * arrow and camera stand, and when a change of area plays the transition. Build stores a level,
 * makes the scene with its fields filled in and steps it until the map has started. A test then
 * stores another level and raises GameEvents::ReturnToMap, or feeds the tester key, and reads the
 * outcome off the scene. Frames stand for time at 60 a second, so the frame counts below are
 * durations.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/Loading.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/LevelMapVisualController.h"
#include "screens/LevelSlot.h"

namespace {

// Only the address matters: it is the key of the fixture's menu subscription, and the address one
// past it keys a second, separate one.
const char kKey = 0;

// A map of ten slots 10 m apart along z, its arrow, camera and effect, and a loading overlay.
class LevelMapViewTest : public ::testing::Test {
 protected:
  LevelMapVisualController* map = nullptr;
  eng::GameObject* camera = nullptr;
  eng::GameObject* arrow = nullptr;
  eng::GameObject* effect = nullptr;
  eng::ui::CanvasGroup* overlay = nullptr;
  int menus = 0;  // UIEvents.ShowMainMenu raises

  static constexpr glm::vec3 kCameraStart{0.0f, 20.0f, -15.0f};
  static constexpr glm::vec3 kArrowStart{0.0f, -5.0f, 0.0f};

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
  }
  void TearDown() override { eng::Engine::Reset(); }

  // The level is stored before any frame runs, because the map shows the stored level as soon as
  // it starts. The slots are children of the map's root and sit at z = 0, 10, ... 90.
  void Build(int storedLevel) {
    DataManager::SetCurrentLevel(storedLevel);
    eng::GameObject* loading = eng::CreateGameObject("Loading");
    overlay = loading->AddComponent<eng::ui::CanvasGroup>();
    overlay->alpha = 0.0f;
    loading->AddComponent<Loading>()->_group = overlay;

    eng::GameObject* root = eng::CreateGameObject("Map");
    map = root->AddComponent<LevelMapVisualController>();
    for (int i = 0; i < 10; ++i) {
      eng::GameObject* slot = eng::CreateGameObject(std::string("Slot").append(std::to_string(i)), root);
      slot->transform().localPosition = {0.0f, 0.0f, 10.0f * static_cast<float>(i)};
      auto* view = slot->AddComponent<LevelSlot>();
      view->_visual = slot->AddComponent<eng::Renderer>();
      view->_levelText = eng::CreateGameObject("Text", slot)->AddComponent<eng::ui::Text>();
      view->_selectMat = "S";
      view->_unselectedMat = "U";
      view->_passedMat = "P";
      map->_allSlots.emplace_back(view);
    }
    camera = eng::CreateGameObject("Camera");
    camera->transform().localPosition = kCameraStart;
    arrow = eng::CreateGameObject("Arrow", root);
    arrow->transform().localPosition = kArrowStart;
    effect = eng::CreateGameObject("Effect", root);
    map->_arrowVisual = arrow;
    map->_levelMapCamera = camera;
    map->_ChestEffects = effect;
    UIEvents::OnMainMenuShow.Subscribe(
        nullptr, [this] { ++menus; }, &kKey);
    eng::Engine::Frame();
    eng::Engine::Frame();                      // started
    loading->GetComponent<Loading>()->Hide();  // the overlay shows itself as it wakes
    // Fifteen frames are 0.25 s, time for the hide to run before a test steps the map.
    Frames(15);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }

  // Each slot's number and look: "21S" is level 21 shown selected.
  std::vector<std::string> Slots() const {
    std::vector<std::string> out;
    for (const auto& slot : map->_allSlots) out.push_back(slot->_levelText->text + slot->_visual->material());
    return out;
  }
  // The first passed slots are "P", but the selected slot wins over that. Expected(21, 3, 3) gives
  // 21P 22P 23P 24S and then 25U to 30U. The sum is made in long long because the area holding
  // INT_MAX runs three numbers past it.
  static std::vector<std::string> Expected(int first, int selected, int passed) {
    std::vector<std::string> out;
    for (int i = 0; i < 10; ++i)
      out.push_back(std::to_string(static_cast<long long>(first) + i) + (i == selected ? "S"
                                                                         : i < passed  ? "P"
                                                                                       : "U"));
    return out;
  }
  glm::vec3 SlotAt(int i) const {
    return map->_allSlots[static_cast<std::size_t>(i)]->transform().position();
  }
  // cameraDir points from the camera's start to slot 0, here (0, -20, 15), so taking it off a
  // slot's position keeps the same view of that slot: slot 4 at z = 40 puts the camera at (0, 20,
  // 25).
  glm::vec3 CameraOver(int i) const { return SlotAt(i) - map->cameraDir; }
};

TEST_F(LevelMapViewTest, SetPositionShowsTheStoredLevelsArea) {
  struct Case {
    int level;
    int firstShown;
    int selected;  // -1: none, the arrow and camera stay put
  };
  // Stored levels count from 0 and the slots show numbers from 1, in areas of ten. Level 23 is
  // therefore slot 3 of the area starting at 21 and reads 24, and INT_MAX ends in 7, so its area
  // starts at INT_MAX - 7 + 1. Level -1 shows the first area with nothing selected.
  const Case cases[] = {{-1, 1, -1}, {0, 1, 0}, {23, 21, 3}, {29, 21, 9}, {INT_MAX, INT_MAX - 6, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // SetUp runs once for the whole test, so each case needs its own empty engine and store before
    // it builds another map.
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    Build(c.level);
    const int passed = c.selected < 0 ? 0 : c.selected;
    EXPECT_EQ(Slots(), Expected(c.firstShown, c.selected, passed));
    EXPECT_EQ(map->LastLevelDispalyed, c.level);
    EXPECT_EQ(map->selectedSlot(), c.selected);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(map->cameraDir, SlotAt(0) - kCameraStart);
    if (c.selected < 0) {
      EXPECT_EQ(arrow->transform().position(), kArrowStart);
      EXPECT_EQ(camera->transform().position(), kCameraStart);
    } else {
      EXPECT_EQ(arrow->transform().position(), SlotAt(c.selected) + glm::vec3(0.0f, 2.5f, 0.0f));
      EXPECT_EQ(camera->transform().position(), CameraOver(c.selected));
    }
  }
}

TEST_F(LevelMapViewTest, LevelUpWithinAnAreaMovesTheArrowAndGlidesTheCameraOnRealTime) {
  Build(4);
  DataManager::SetCurrentLevel(5);
  eng::Time::SetTimeScale(0.0f);  // the map's motion runs on regardless
  GameEvents::ReturnToMap();
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(Slots(), Expected(1, 5, 5));
  EXPECT_EQ(arrow->transform().position(), SlotAt(5) + glm::vec3(0.0f, 2.5f, 0.0f));
  EXPECT_FALSE(effect->activeSelf());
  // Levels 4 and 5 share the area starting at 1, so the menu shows at once and no transition runs.
  EXPECT_FALSE(map->transitionRunning());
  Frames(60);  // 1 s of 2
  const glm::vec3 halfway = camera->transform().position();
  // Only bounds are checked halfway, so the test does not depend on the easing curve.
  EXPECT_GT(halfway.z, CameraOver(4).z);
  EXPECT_LT(halfway.z, CameraOver(5).z);
  // With the 60 before, this is 121 frames, one more than the glide's 2 s.
  Frames(61);
  EXPECT_EQ(camera->transform().position(), CameraOver(5));
  EXPECT_EQ(overlay->alpha, 0.0f);
  EXPECT_EQ(menus, 1);
}

// Polls once a frame for the transition's steps and records the frame each first appears.
struct Steps {
  int effect = -1, overlayShown = -1, slots = -1, overlayHidden = -1, menu = -1;
};

TEST_F(LevelMapViewTest, LevelUpIntoTheNextAreaPlaysTheTransitionInOrder) {
  Build(9);
  Steps steps;
  int frame = 0;
  UIEvents::OnMainMenuShow.Subscribe(
      nullptr,
      [&] {
        steps.menu = frame;
        // The overlay is still up when the menu shows; its fade out has been asked for.
        EXPECT_EQ(overlay->alpha, 1.0f);
      },
      &kKey + 1);
  // Level 9 is the last slot of the first area and level 10 the first slot of the second, the
  // smallest step that changes the area.
  DataManager::SetCurrentLevel(10);
  GameEvents::ReturnToMap();
  EXPECT_EQ(menus, 0);  // not before the transition
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(Slots(), Expected(1, 9, 9));  // still the old area
  steps.effect = 0;
  for (frame = 1; frame <= 200; ++frame) {
    eng::Engine::Frame();
    if (steps.overlayShown < 0 && overlay->alpha > 0.0f) steps.overlayShown = frame;
    if (steps.slots < 0 && Slots() == Expected(11, 0, 0)) {
      steps.slots = frame;
      EXPECT_FALSE(effect->activeSelf());  // hidden behind the overlay
    }
    // The alpha is also below 1 before the overlay comes up, so the hide is only looked for once
    // the menu has shown.
    if (steps.menu >= 0 && steps.overlayHidden < 0 && overlay->alpha < 1.0f) steps.overlayHidden = frame;
  }
  // 2 s of effect, 0.25 s under the overlay, 0.25 s more, then the overlay goes and the menu shows.
  EXPECT_EQ(steps.overlayShown, 121);
  // 120 frames of effect and 15 under the overlay make 135; 15 more make 150. The fade is first
  // visible one frame after it was asked for, hence 151.
  EXPECT_EQ(steps.slots, 135);
  EXPECT_EQ(steps.menu, 150);
  EXPECT_EQ(steps.overlayHidden, 151);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(overlay->alpha, 0.0f);
  EXPECT_EQ(map->LastLevelDispalyed, 10);
  // The same ten slots are reused for every area, so the camera ends back over slot 0.
  EXPECT_EQ(camera->transform().position(), CameraOver(0));
}

// Levels -1 and 0 both show the area starting at 1, so this step must not count as a change of
// area.
TEST_F(LevelMapViewTest, TheFirstReturnFromNoLevelToLevelZeroStaysInTheArea) {
  Build(-1);
  DataManager::SetCurrentLevel(0);
  GameEvents::ReturnToMap();
  EXPECT_EQ(menus, 1);
  EXPECT_FALSE(map->transitionRunning());
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(Slots(), Expected(1, 0, 0));
  EXPECT_EQ(arrow->transform().position(), SlotAt(0) + glm::vec3(0.0f, 2.5f, 0.0f));
}

TEST_F(LevelMapViewTest, TheTesterKeyShowsTheNextLevelWithoutPlayingIt) {
  Build(3);
  eng::driver::FeedKey("up");
  eng::Engine::Frame();
  EXPECT_EQ(map->LastLevelDispalyed, 4);
  EXPECT_EQ(DataManager::CurrentLevel(), 3);
  EXPECT_EQ(Slots(), Expected(1, 4, 4));
  // The key starts the arrow 40 above the slot for its drop, while a return to the map puts it
  // straight at 2.5.
  EXPECT_EQ(arrow->transform().position(), SlotAt(4) + glm::vec3(0.0f, 40.0f, 0.0f));
  Frames(120);  // the camera first, over 2 s; the arrow has not moved yet
  EXPECT_EQ(camera->transform().position(), CameraOver(4));
  EXPECT_EQ(arrow->transform().position(), SlotAt(4) + glm::vec3(0.0f, 40.0f, 0.0f));
  Frames(120);  // then the arrow drops, over 2 s
  EXPECT_EQ(arrow->transform().position(), SlotAt(4) + glm::vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(menus, 0);
}

TEST_F(LevelMapViewTest, TheTesterKeyAtAnAreasEndPlaysOneTransition) {
  Build(9);
  eng::driver::FeedKey("up");
  eng::Engine::Frame();
  EXPECT_TRUE(map->transitionRunning());
  EXPECT_TRUE(effect->activeSelf());
  Frames(60);
  eng::driver::FeedKey("up");  // during the transition: no second one
  // The menu shows 150 frames into a transition, so a second one begun by this press would have
  // raised it again within these 200 frames. A count of one shows the press was ignored.
  Frames(200);
  EXPECT_FALSE(map->transitionRunning());
  EXPECT_EQ(menus, 1);
  // The transition shows the stored level, which the key does not change.
  EXPECT_EQ(map->LastLevelDispalyed, 9);
  EXPECT_EQ(Slots(), Expected(1, 9, 9));
  EXPECT_EQ(overlay->alpha, 0.0f);
}

}  // namespace

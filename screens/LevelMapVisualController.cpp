/*
 * Shows the stored level on a map of slots that is reused for each area, with an arrow and a
 * camera at the current slot. SetPosition places everything at once, at the start and inside an
 * area transition. LevelUp compares the stored level with LastLevelDispalyed: within the area it
 * opens the menu and glides the camera, while a later area plays the transition, which opens the
 * menu at its end. The tester key advances only the displayed level and leaves the stored one
 * alone.
 */
#include "screens/LevelMapVisualController.h"

#include <cstddef>
#include <limits>

#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/Loading.h"
#include "core/UIEvents.h"
#include "core/UsefulExtensions.h"
#include "platform/device/Input.h"

namespace {
constexpr float kArrowHeight = 2.5f;        // world units above the slot
constexpr float kTesterDropHeight = 40.0f;  // the tester's arrow drops from here...
constexpr float kTesterArrowHeight = 2.0f;  // ...to here
constexpr float kCameraSeconds = 2.0f;
constexpr float kTesterDropSeconds = 2.0f;
constexpr float kEffectSeconds = 2.0f;
constexpr float kOverlaySeconds = 0.25f;

void ShowLoading(bool shown) {
  if (Loading* loading = Loading::Instance()) shown ? loading->Show() : loading->Hide();
}
}  // namespace

void LevelMapVisualController::Start() {
  const LevelSlot* first = _allSlots.empty() ? nullptr : _allSlots.front().Get();
  const eng::GameObject* camera = _levelMapCamera.Get();
  // Taken before SetPosition moves the camera: this offset from camera to first slot is the view
  // that CameraPositionFor keeps for every slot.
  if (first && camera) cameraDir = first->transform().position() - camera->transform().position();
  GameEvents::OnReturnToMap.Subscribe(this, &LevelMapVisualController::LevelUp);
  SetPosition();
}

void LevelMapVisualController::OnDestroy() {
  GameEvents::OnReturnToMap.Unsubscribe(this, &LevelMapVisualController::LevelUp);
}

void LevelMapVisualController::Update() {
  if (eng::Input::GetKeyDown("up")) TesterShowNext();
}

void LevelMapVisualController::SetPosition() {
  if (eng::GameObject* effect = _ChestEffects.Get()) effect->SetActive(false);
  // Needed here as well as in PlaceArrow, which runs only if a slot matches; a move left running
  // would pull the camera away again.
  KillCameraMotion();
  const int cur = DataManager::CurrentLevel();
  LastLevelDispalyed = cur;
  const std::int64_t first = AreaOf(cur) * kLevelsPerArea;
  // Stays -1 when no slot holds the current level.
  selectedSlot_ = -1;
  for (std::size_t i = 0; i < _allSlots.size(); ++i) {
    LevelSlot* slot = _allSlots[i].Get();
    if (!slot) continue;
    const std::int64_t a = first + static_cast<std::int64_t>(i);
    if (a == cur) {
      PlaceArrow(*slot, kArrowHeight);
      if (eng::GameObject* camera = _levelMapCamera.Get())
        camera->transform().SetPosition(CameraPositionFor(*slot));
      selectedSlot_ = static_cast<int>(i);
    }
    // Stored levels count from 0 and displayed ones from 1, hence a + 1: stored level 3 is shown
    // as 4.
    slot->FillIn(a == cur, a + 1, a < cur);
  }
}

void LevelMapVisualController::LevelUp() {
  const int cur = DataManager::CurrentLevel();
  // LastLevelDispalyed still holds the old level here; SetPosition updates it during the
  // transition.
  if (AreaOf(LastLevelDispalyed) < AreaOf(cur)) {
    TransitionToNextArea();
    return;
  }
  UIEvents::ShowMainMenu();
  LastLevelDispalyed = cur;
  const std::int64_t shown = static_cast<std::int64_t>(cur) + 1;  // the current level as displayed
  const std::int64_t first = AreaOf(cur) * kLevelsPerArea;
  selectedSlot_ = -1;
  for (std::size_t i = 0; i < _allSlots.size(); ++i) {
    LevelSlot* slot = _allSlots[i].Get();
    if (!slot) continue;
    const std::int64_t level = first + static_cast<std::int64_t>(i) + 1;
    if (level == shown) {
      PlaceArrow(*slot, kArrowHeight);
      // Must follow PlaceArrow, which kills camera motion and would stop this move as soon as it
      // began.
      MoveCamera(*slot);
      selectedSlot_ = static_cast<int>(i);
    }
    slot->FillIn(level == shown, level, level < shown);
  }
}

void LevelMapVisualController::TransitionToNextArea() {
  // A second return to the map during a transition is dropped, as the running one reads the stored
  // level when it reaches SetPosition.
  if (transition_.IsRunning()) return;
  transition_ = StartCoroutine(TransitionSequence());
}

eng::Sequence LevelMapVisualController::TransitionSequence() {
  if (eng::GameObject* effect = _ChestEffects.Get()) effect->SetActive(true);
  co_await UsefulExtensions::WaitSeconds(kEffectSeconds);
  ShowLoading(true);
  co_await UsefulExtensions::WaitSeconds(kOverlaySeconds);
  // The slots, arrow and camera jump between the two overlay waits, 2.25 s after the start, so the
  // change happens while the loading overlay is up.
  SetPosition();
  co_await UsefulExtensions::WaitSeconds(kOverlaySeconds);
  ShowLoading(false);
  UIEvents::ShowMainMenu();
}

void LevelMapVisualController::TesterShowNext() {
  // The key during a transition would start a second one over the first.
  if (transition_.IsRunning()) return;
  // Widened before adding, so the largest int does not overflow and the check below can catch it.
  const std::int64_t a = static_cast<std::int64_t>(LastLevelDispalyed) + 1;
  if (a > std::numeric_limits<int>::max()) return;  // no later level to show
  if (AreaOf(a) > AreaOf(LastLevelDispalyed)) {
    TransitionToNextArea();
    return;
  }
  const std::int64_t old = LastLevelDispalyed;
  LastLevelDispalyed = static_cast<int>(a);
  const std::int64_t index = a % kLevelsPerArea;
  const std::int64_t first = AreaOf(a) * kLevelsPerArea;
  selectedSlot_ = -1;
  for (std::size_t i = 0; i < _allSlots.size(); ++i) {
    LevelSlot* slot = _allSlots[i].Get();
    if (!slot) continue;
    const bool selected = static_cast<std::int64_t>(i) == index;
    const std::int64_t level = first + static_cast<std::int64_t>(i) + 1;
    if (selected) {
      selectedSlot_ = static_cast<int>(i);
      // Comes before the sequence is built, because PlaceArrow kills testerTween_.
      PlaceArrow(*slot, kTesterDropHeight);
      eng::GameObject* camera = _levelMapCamera.Get();
      eng::GameObject* arrow = _arrowVisual.Get();
      testerTween_ = eng::Tweens::Sequence(gameObject()).SetUpdate(true);
      // Without a camera, an interval of the same length takes the move's place, so the arrow
      // still drops after 2 s.
      if (camera)
        testerTween_.Append(eng::Tweens::Move(camera->transform(), CameraPositionFor(*slot), kCameraSeconds));
      else
        testerTween_.AppendInterval(kCameraSeconds);
      if (arrow) {
        const glm::vec3 to = slot->transform().position() + glm::vec3(0.0f, kTesterArrowHeight, 0.0f);
        testerTween_.Append(eng::Tweens::Move(arrow->transform(), to, kTesterDropSeconds));
      }
    }
    // Marks the levels before the selected one: with old = 3 the selected slot shows 5, and those
    // showing less than 5 pass the test.
    slot->FillIn(selected, level, level < old + 2);
  }
}

void LevelMapVisualController::PlaceArrow(const LevelSlot& slot, float height) {
  // A tester move still running would overwrite the arrow position set here.
  KillCameraMotion();
  if (eng::GameObject* arrow = _arrowVisual.Get())
    arrow->transform().SetPosition(slot.transform().position() + glm::vec3(0.0f, height, 0.0f));
}

glm::vec3 LevelMapVisualController::CameraPositionFor(const LevelSlot& slot) const {
  // With the first slot at x = 0 and the camera at x = -5, cameraDir.x is 5, so a slot at x = 12
  // puts the camera at x = 7.
  return slot.transform().position() - cameraDir;
}

void LevelMapVisualController::MoveCamera(const LevelSlot& slot) {
  eng::GameObject* camera = _levelMapCamera.Get();
  if (!camera) return;
  // Interface motion runs on real time, as every wait of the map does.
  cameraTween_ =
      eng::Tweens::Move(camera->transform(), CameraPositionFor(slot), kCameraSeconds).SetUpdate(true);
}

void LevelMapVisualController::KillCameraMotion() {
  cameraTween_.Kill();
  testerTween_.Kill();
}

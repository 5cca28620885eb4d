#pragma once
// The level map: ten slots per area along a path, the arrow over the current level and a camera
// that follows it. After each level it moves the arrow on, or plays the transition into the next
// area. It shows the stored level and changes no state of its own beyond what it displays.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/tween/Tween.h"
#include "screens/LevelSlot.h"

class LevelMapVisualController : public eng::Component {
 public:
  static constexpr int kLevelsPerArea = 10;

  std::vector<eng::Handle<LevelSlot>> _allSlots;  // content: the area's slots, in path order
  int NumberOfSlots = 10;
  int LastLevelDispalyed = 0;                    // the level the map shows (zero-based, as stored)
  eng::Handle<eng::GameObject> _arrowVisual;     // content: the arrow over the current level
  eng::Handle<eng::GameObject> _levelMapCamera;  // content: the map camera's object
  glm::vec3 cameraDir{0.0f};                     // slot 0 minus the camera, taken at start
  eng::Handle<eng::GameObject> _ChestEffects;    // content: the area-completed effect

  void Start() override;
  void Update() override;  // the tester shortcut: the up-arrow key shows the next level
  void OnDestroy() override;

  // Shows the stored level at once: its area's slots, the arrow and the camera on it.
  void SetPosition();
  // The return to the map after a level: the arrow moves on within the area (the camera over
  // 2 s), or the transition into the next area plays.
  void LevelUp();
  // The effect, 2 s, the loading overlay over SetPosition, then the main menu (real time). A
  // transition already running is left to finish: no second one starts.
  void TransitionToNextArea();

  bool transitionRunning() const { return transition_.IsRunning(); }
  // The slot shown selected by the last fill, -1 when none is (level -1 selects none).
  int selectedSlot() const { return selectedSlot_; }

  // The area of a level: levels 10z to 10z + 9, z counted from 0; the division truncates
  // towards zero, so level -1 (none finished yet) is in area 0 with level 0.
  static std::int64_t AreaOf(std::int64_t level) { return level / kLevelsPerArea; }

 private:
  eng::Sequence TransitionSequence();
  void TesterShowNext();
  void PlaceArrow(const LevelSlot& slot, float height);
  glm::vec3 CameraPositionFor(const LevelSlot& slot) const;
  void MoveCamera(const LevelSlot& slot);
  void KillCameraMotion();

  eng::SequenceHandle transition_;
  eng::TweenHandle cameraTween_;
  eng::TweenSequence testerTween_;
  int selectedSlot_ = -1;
};

#pragma once
// In the level-map mode: enters a battle from the map and returns from it, keeping the battle's
// scenery loaded but hidden between battles.
#include <memory>
#include <vector>

#include "core/SingletonMB.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Sequence.h"

class LevelMapController : public SingletonMB<LevelMapController> {
 public:
  std::shared_ptr<eng::AsyncOperation> GameVisualsAsync;  // the held-back scenery load, if any
  eng::Scene* GameVisuals = nullptr;                      // looked up on each return to the map
  eng::Scene* GamePlay = nullptr;
  eng::Handle<eng::GameObject> _mapCamera;  // content: the map's camera
  // content: hidden during battles; the game's own name, letter for letter
  std::vector<eng::Handle<eng::GameObject>> _LevelMapObjects;

  void Start() override;

  void LoadLevel();
  void ReturnToLevelmap();

 private:
  eng::Sequence StartSequence();
  eng::Sequence LoadLevelSequence();
  eng::Sequence ReturnSequence();
  void SetMapObjectsActive(bool active);
};

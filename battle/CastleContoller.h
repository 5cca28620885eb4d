#pragma once
// The castle's health pool and its gate. Enemies at the gate, their smash and the special
// enemies' bombs take health away; at zero the gate's pieces come loose, the door camera takes
// over and the level is lost. A revive puts the gate back and refills the pool. One lives in each
// load of the battle content; other parts reach it through Instance().
#include <vector>

#include "battle/DoorParts.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

class CastleContoller : public eng::Component {
 public:
  // The castle of the loaded battle, or nullptr.
  static CastleContoller* Instance();

  eng::Handle<eng::ui::Text> currentHeath;   // content: the castle's own read-out
  int castleHealth = 0;                      // may go below 0
  eng::Handle<eng::VirtualCamera> DoorVCam;  // content
  std::vector<DoorParts> DoorBody;           // filled at start
  eng::Handle<eng::GameObject> IndoorPoint;  // content: where enemies walk once the castle falls

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Damage, truncated towards zero. Ignored once the level is won or lost, while the reward
  // dragon flies, and once the pool is below 0.
  void DedcutHealth(float damage);
  // The revive: the gate's pieces back in their poses, the pool full again.
  void ResetHealth();
};

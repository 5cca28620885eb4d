#pragma once
// The castle's model for the castle level: one template per level, the last one for every level
// beyond. A level-up swaps the model, grows it in with its effect and shows it through the card
// camera rig's castle view for a moment. Without an experience manager there is no castle level,
// and the handler removes itself (the scenery's base model stands alone).
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

class CastleVisualHandler : public eng::Component {
 public:
  eng::Handle<eng::GameObject> CastleParent;  // content: where the model is placed
  std::vector<std::string> Castles;           // content: model template names, by castle level
  eng::Handle<eng::GameObject> CurrentCastle;
  eng::Handle<eng::GameObject> LevelUpFX;  // content: shown during a level-up

  void Awake() override;
  void OnDestroy() override;

  void ResetCastle();
  void OnLevelUp();

 private:
  eng::TweenSequence levelUp_;  // the running level-up show
};

#pragma once
// Makes the castle pop back in when the castle levels up: from nothing to its own size.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

class CastleLevelBounce : public eng::Component {
 public:
  eng::Handle<eng::GameObject> Target;  // content: what bounces
  glm::vec3 _initialScale{1.0f};        // Target's local scale at creation

  void Awake() override;
  void OnDestroy() override;

  void OnLevelUp();

 private:
  eng::TweenHandle bounce_;  // the running bounce, replaced by the next level-up
};

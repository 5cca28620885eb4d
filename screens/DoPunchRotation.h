#pragma once
// A repeating wobble: from no rotation, a punch of Strength degrees over Duration (10 swings,
// elasticity 1) after Delay; each punch starts the next when it ends, so one plays every Delay +
// Duration seconds until the object is destroyed or reactivated. On real time. A punch of no
// length repeats once a frame, never twice in one: a tween made in a frame first plays in the
// next one.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

class DoPunchRotation : public eng::Component {
 public:
  float Delay = 0.1f;
  float Duration = 0.4f;
  glm::vec3 Strength{0.0f};  // degrees about x, y and z
  bool PlayOnEnable = false;
  eng::Handle<eng::ui::RectTransform> rectTransform;  // taken at creation
  eng::TweenHandle PunchRotationTween;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;  // the repeat names this component

  void PunchRotation();

  // How many punches have started since creation.
  std::int64_t punches() const { return punches_; }

 private:
  std::int64_t punches_ = 0;
};

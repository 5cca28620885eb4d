#pragma once
// A component that hears the animation events of the Animator on its own object. Mix it into
// the component: class Target : public eng::Component, public eng::AnimationEventListener.
#include <string_view>

namespace eng {

class AnimationEventListener {
 public:
  virtual ~AnimationEventListener() = default;
  // The event's function name, as the state's content wrote it.
  virtual void OnAnimationEvent(std::string_view functionName) = 0;
};

}  // namespace eng

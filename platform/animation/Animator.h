#pragma once
// An animation state machine: it plays one state of its controller at a time, on game time,
// and moves between states as its parameters ask.
//
// Each frame (its Update, while enabled): first the transitions are checked, those from "any"
// state before the current state's own, in content order, and the first that holds fires (at
// most one a frame); it consumes the triggers its conditions name and enters its target at time
// 0. Then the current state's clip advances by deltaTime * speed * the state's speed and the
// events it passes fire: an event at time e fires when the clip time reaches e, once per pass
// (a looping clip fires it again every loop), the events at 0 as the state is first advanced.
// Events go, in component order, to the live enabled components of this object that are
// AnimationEventListeners; once the state changes (a listener played another, a transition
// fired) no further event of the old state fires.
//
// Parameters are those the controller declares or its conditions name. Setting or reading one
// it does not have, or one of another type, logs a warning once per animator and name, and
// does nothing (reads give 0 or false).
//
// State and parameters are kept while the animator is disabled or its object inactive.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"

namespace eng {

class Animator : public Component {
 public:
  float speed = 1.0f;  // multiplies game time

  // Takes the controller, resets every parameter to its default and enters the default state.
  // nullptr leaves the animator with no state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters by name; see above for a name it does not have.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);    // stays set until a transition consumes it
  void ResetTrigger(std::string_view name);  // clears it unconsumed

  // Enters the state at once, from time 0 (a state already playing restarts). An unknown name
  // logs a warning naming it and changes nothing.
  void Play(std::string_view stateName);

  const std::string& GetCurrentStateName() const;    // empty without a state
  bool IsInState(std::string_view stateName) const;  // false without a state
  // Passes of the current clip: 0.5 is half-way through the first, 2.25 a quarter into the
  // third; a clip that does not loop holds at 1 once it has ended.
  float GetNormalizedTime() const;

  void Update() override;  // transitions, then the clip and its events (see above)

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    float number = 0;   // Float
    int integer = 0;    // Int
    bool flag = false;  // Bool and Trigger
  };
  struct Condition {
    int parameter;
    AnimatorConditionMode mode;
    float value;
  };
  struct Transition {
    int to;
    bool toSelf;
    bool hasExitTime;
    float exitTime;
    std::vector<Condition> conditions;
  };

  void Enter(int state);
  bool TryTransitions(const std::vector<Transition>& transitions, bool fromAny);
  bool Holds(const Transition& t) const;
  void Advance(float step);
  bool FireEvent(const std::string& functionName, std::uint64_t serial);  // false once the state changed
  int FindParameter(std::string_view name) const;
  Parameter* Access(std::string_view name, AnimatorParameterType type);
  const Parameter* Access(std::string_view name, AnimatorParameterType type) const;
  void WarnOnce(std::string_view name, std::string_view problem) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Parameter> parameters_;
  std::vector<Transition> anyTransitions_;
  std::vector<std::vector<Transition>> stateTransitions_;  // by state index
  std::vector<std::vector<int>> eventOrder_;               // by state: event indices in time order
  int current_ = -1;
  float clipTime_ = 0;        // seconds into the current pass
  int pass_ = 0;              // completed passes of a looping clip
  bool entered_ = false;      // not yet advanced since entering: events at 0 are still due
  std::uint64_t serial_ = 0;  // counts state entries, so events stop when the state changes
  mutable std::vector<std::string> warned_;
};

}  // namespace eng

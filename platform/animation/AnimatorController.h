#pragma once
// The content of an animation state machine: states (one clip each), named parameters and the
// transitions between states that the parameters drive. Plain data, shared by every Animator
// that plays it; built in C++ or read from JSON:
//
//   {"defaultState": "Walk",
//    "parameters": [{"name": "Speed", "type": "float", "default": 0}],
//    "states": [{"name": "Walk", "length": 1.2, "loop": true, "speed": 1,
//                "events": [{"time": 0.4, "function": "Step"}]},
//               {"name": "Dead", "length": 2}],
//    "transitions": [{"from": "any", "to": "Dead", "conditions": [{"parameter": "IsDead", "mode": "true"}]},
//                    {"from": "Attack", "to": "Walk", "exitTime": 1}]}
//
// Condition modes: "true" and "false" (a bool), "trigger" (a trigger is set; the transition
// that fires consumes it), "greater" and "less" (a number against "value"), "equals" and
// "notEquals" (an integer against "value"). A parameter used by a condition and not listed
// under "parameters" gets the type its mode implies (true/false: bool, trigger: trigger,
// greater/less: float, equals/notEquals: int) and the default 0 or false.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // a bool or trigger is set when non-zero; an int is truncated
};

struct AnimationEvent {
  float time = 0;            // seconds into the clip, 0..length
  std::string functionName;  // handed to the object's AnimationEventListener components
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds of the clip at speed 1; above 0
  bool loop = false;
  float speed = 1;  // multiplies the animator's own speed
  std::vector<AnimationEvent> events;
};

enum class AnimatorConditionMode { True, False, Trigger, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::True;
  float value = 0;  // the threshold of greater, less, equals and notEquals
};

struct AnimatorTransition {
  static constexpr std::string_view kAnyState = "any";

  std::string from;  // a state's name, or "any": checked from every state, before the state's own
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; none means only the exit time counts
  // With an exit time the transition waits until the state's normalized time reaches it
  // (1 is the end of the first pass). A transition with neither conditions nor exit time never fires.
  std::optional<float> exitTime = std::nullopt;
  bool toSelf = false;  // an "any" transition may restart the state already playing
};

class AnimatorController {
 public:
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // checked in order; the first that holds fires

  const AnimatorState* FindState(std::string_view name) const;  // nullptr when unknown

  // Reads the object described above. Every fault logs an error naming `where` and the field;
  // a state without a name, a repeated state, a transition naming an unknown state or a
  // condition with an unknown mode is left out; a length not above 0 reads as 1.
  static AnimatorController FromJson(const nlohmann::json& json, std::string_view where);
};

}  // namespace eng

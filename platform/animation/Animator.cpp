/*
 * Runs a state machine over a shared, read-only controller. SetController resolves the content's
 * names into indices once, so the per-frame work in Update needs no lookups by name: it tries the
 * transitions, then Advance moves the clip and fires the events it passes. State changes go
 * through Enter, whose serial number ties the parts together. A listener may call back into the
 * animator in the middle of a step, and FireEvent and Advance compare serials to notice this and
 * stop.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/animation/AnimationEventListener.h"
#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {

// GetCurrentStateName returns a reference, so having no state needs a string that outlives the
// call.
const std::string kNoState;

// A step longer than this many passes of a looping clip (a tiny clip, a long stall) skips the
// extra passes without firing their events.
constexpr int kMaxPassesPerStep = 64;

std::string_view TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "bool";
}

// A clip's length as played: content that gives none above 0 plays for 1 s (reported once, when
// the controller is taken).
float LengthOf(const AnimatorState& state) { return state.length > 0.0f ? state.length : 1.0f; }

// Gives a type to a parameter that conditions name but the controller does not declare. It decides
// which setter will work: one known only from an Equals condition answers to SetInteger, and
// SetFloat on it warns.
AnimatorParameterType ImpliedType(AnimatorConditionMode mode) {
  switch (mode) {
    case AnimatorConditionMode::True:
    case AnimatorConditionMode::False:
      return AnimatorParameterType::Bool;
    case AnimatorConditionMode::Trigger:
      return AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return AnimatorParameterType::Float;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEquals:
      return AnimatorParameterType::Int;
  }
  return AnimatorParameterType::Bool;
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Enter counts up again below, but it is not reached for a null controller or one without
  // states, so the change is recorded here.
  ++serial_;  // no event of the old controller fires after this
  parameters_.clear();
  anyTransitions_.clear();
  stateTransitions_.clear();
  eventOrder_.clear();
  current_ = -1;
  if (!controller_) return;
  const AnimatorController& c = *controller_;

  for (const AnimatorParameter& p : c.parameters) {
    // The first declaration of a name wins; later duplicates are ignored.
    if (FindParameter(p.name) >= 0) continue;
    Parameter param{p.name, p.type};
    param.number = p.defaultValue;
    // The one default fills all three fields, and the type decides which is read: 2.7 gives number
    // 2.7, integer 2 and a set flag. The clamp keeps the conversion within int, as an out-of-range
    // one is undefined.
    param.integer = static_cast<int>(std::clamp(p.defaultValue, -2.1e9f, 2.1e9f));
    param.flag = p.defaultValue != 0.0f;
    parameters_.push_back(std::move(param));
  }

  auto stateIndex = [&](std::string_view name) -> int {
    for (std::size_t i = 0; i < c.states.size(); ++i)
      if (c.states[i].name == name) return static_cast<int>(i);
    return -1;
  };
  stateTransitions_.resize(c.states.size());
  for (const AnimatorTransition& t : c.transitions) {
    const bool fromAny = t.from == AnimatorTransition::kAnyState;
    const int from = fromAny ? -1 : stateIndex(t.from);
    const int to = stateIndex(t.to);
    if ((!fromAny && from < 0) || to < 0) {
      log::Error(fmt::format("Animator on '{}': a transition names an unknown state (from \"{}\" to \"{}\")",
                             gameObject() ? gameObject()->name : "", t.from, t.to));
      continue;
    }
    // The fallback of 1 is a placeholder: Holds reads the exit time only when the transition has
    // one.
    Transition resolved{to, t.toSelf, t.exitTime.has_value(), t.exitTime.value_or(1.0f), {}};
    for (const AnimatorCondition& k : t.conditions) {
      int p = FindParameter(k.parameter);
      if (p < 0) {
        // Starts at 0 or false. The first condition to name it settles its type; later ones reuse
        // it even if their mode implies another.
        parameters_.push_back(Parameter{k.parameter, ImpliedType(k.mode)});
        p = static_cast<int>(parameters_.size()) - 1;
      }
      // Refers to the parameter by index, since the vector may still grow and move its elements.
      resolved.conditions.push_back({p, k.mode, k.value});
    }
    (fromAny ? anyTransitions_ : stateTransitions_[static_cast<std::size_t>(from)])
        .push_back(std::move(resolved));
  }

  for (const AnimatorState& s : c.states) {
    // Written as a negation so that a NaN length is reported too, matching LengthOf, which also
    // plays it for 1 s.
    if (!(s.length > 0.0f))
      log::Error(fmt::format("Animator on '{}': state '{}' has a length of {}; it plays for 1 s",
                             gameObject() ? gameObject()->name : "", s.name, s.length));
    std::vector<int> order(s.events.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Stable, so events at the same time fire in content order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return s.events[static_cast<std::size_t>(a)].time < s.events[static_cast<std::size_t>(b)].time;
    });
    // One entry for each state, even without events, because Advance looks it up by state index.
    eventOrder_.push_back(std::move(order));
  }

  if (c.states.empty()) return;
  // Without a default name, or with an unknown one, the first state is entered.
  const int initial = c.defaultState.empty() ? 0 : stateIndex(c.defaultState);
  Enter(initial < 0 ? 0 : initial);
}

int Animator::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Keyed by name alone: after a warning that a name is missing, a later type mismatch on that name
// stays silent. The list is not cleared by SetController, and it is mutable because the const
// getters warn as well.
void Animator::WarnOnce(std::string_view name, std::string_view problem) const {
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  log::Warning(fmt::format("Animator on '{}': {}", gameObject() ? gameObject()->name : "", problem));
}

const Animator::Parameter* Animator::Access(std::string_view name, AnimatorParameterType type) const {
  const int i = FindParameter(name);
  if (i < 0) {
    WarnOnce(name, fmt::format("no parameter named '{}'", name));
    return nullptr;
  }
  const Parameter& p = parameters_[static_cast<std::size_t>(i)];
  if (p.type != type) {
    WarnOnce(name, fmt::format("parameter '{}' is a {}, not a {}", name, TypeName(p.type), TypeName(type)));
    return nullptr;
  }
  return &p;
}

Animator::Parameter* Animator::Access(std::string_view name, AnimatorParameterType type) {
  // as_const picks the const overload; without it this function would call itself. Casting the
  // const away is valid because this object is not const here.
  return const_cast<Parameter*>(std::as_const(*this).Access(name, type));
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Access(name, AnimatorParameterType::Bool)) p->flag = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Access(name, AnimatorParameterType::Bool);
  return p && p->flag;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Access(name, AnimatorParameterType::Float)) p->number = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Access(name, AnimatorParameterType::Float);
  return p ? p->number : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* p = Access(name, AnimatorParameterType::Int)) p->integer = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Access(name, AnimatorParameterType::Int);
  return p ? p->integer : 0;
}
void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = Access(name, AnimatorParameterType::Trigger)) p->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = Access(name, AnimatorParameterType::Trigger)) p->flag = false;
}

void Animator::Play(std::string_view stateName) {
  const std::vector<AnimatorState>* states = controller_ ? &controller_->states : nullptr;
  if (states)
    for (std::size_t i = 0; i < states->size(); ++i)
      if ((*states)[i].name == stateName) return Enter(static_cast<int>(i));
  log::Warning(fmt::format("Animator on '{}': no state named '{}' to play",
                           gameObject() ? gameObject()->name : "", stateName));
}

const std::string& Animator::GetCurrentStateName() const {
  return current_ < 0 ? kNoState : controller_->states[static_cast<std::size_t>(current_)].name;
}

bool Animator::IsInState(std::string_view stateName) const {
  return current_ >= 0 && GetCurrentStateName() == stateName;
}

// With a clip of 2 s, one completed pass and 0.5 s into the next, this gives 1 + 0.5 / 2 = 1.25.
// It must use the same length as Advance, or a finished clip would not read exactly 1.
float Animator::GetNormalizedTime() const {
  if (current_ < 0) return 0.0f;
  return static_cast<float>(pass_) +
         clipTime_ / LengthOf(controller_->states[static_cast<std::size_t>(current_)]);
}

// Expects a valid state index. Entering the current state again also raises the serial, so a
// restart ends the old run's events just as a change of state does.
void Animator::Enter(int state) {
  current_ = state;
  clipTime_ = 0.0f;
  pass_ = 0;
  entered_ = true;
  ++serial_;
}

bool Animator::Holds(const Transition& t) const {
  // With nothing to wait for, such a transition would fire on the first check, so it is treated as
  // never holding.
  if (t.conditions.empty() && !t.hasExitTime) return false;
  // The time includes completed passes, so an exit time of 0.9 still holds at 3.1 in a looping
  // clip. In a clip that does not loop the time stops at 1, and a larger exit time is never
  // reached.
  if (t.hasExitTime && GetNormalizedTime() < t.exitTime) return false;
  for (const Condition& k : t.conditions) {
    const Parameter& p = parameters_[static_cast<std::size_t>(k.parameter)];
    // Any parameter reads as a number: a flag as 0 or 1, an integer as itself.
    const float v = p.type == AnimatorParameterType::Float ? p.number
                    : p.type == AnimatorParameterType::Int ? static_cast<float>(p.integer)
                                                           : (p.flag ? 1.0f : 0.0f);
    bool ok = false;
    switch (k.mode) {
      case AnimatorConditionMode::True:
      case AnimatorConditionMode::Trigger:
        ok = v != 0.0f;
        break;
      case AnimatorConditionMode::False:
        ok = v == 0.0f;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > k.value;
        break;
      case AnimatorConditionMode::Less:
        ok = v < k.value;
        break;
      case AnimatorConditionMode::Equals:
        ok = v == k.value;
        break;
      case AnimatorConditionMode::NotEquals:
        ok = v != k.value;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::TryTransitions(const std::vector<Transition>& transitions, bool fromAny) {
  for (const Transition& t : transitions) {
    // Otherwise a flag that stays true would re-enter the state every frame and hold its clip at
    // the start. A state's own transitions are not filtered this way.
    if (fromAny && t.to == current_ && !t.toSelf) continue;
    if (!Holds(t)) continue;
    // Triggers are cleared only for the transition that fires; one that fails on another condition
    // leaves them set for a later frame.
    for (const Condition& k : t.conditions) {
      Parameter& p = parameters_[static_cast<std::size_t>(k.parameter)];
      if (p.type == AnimatorParameterType::Trigger) p.flag = false;
    }
    Enter(t.to);
    return true;
  }
  return false;
}

bool Animator::FireEvent(const std::string& functionName, std::uint64_t serial) {
  GameObject* owner = gameObject();
  const auto& components = owner->components();
  const std::size_t count = components.size();  // components added by a listener hear the next event
  // Goes by index and checks the live size too, because a listener may change the list during the
  // loop, which would invalidate iterators.
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->Alive() || !c->enabled()) continue;
    if (auto* listener = dynamic_cast<AnimationEventListener*>(c)) {
      // A listener that throws is logged and skipped; the next one still hears the event.
      Contain([&functionName, c] { return HookSite("Animation event \"" + functionName + "\"", *c); },
              [&] { listener->OnAnimationEvent(functionName); });
      // Checked after each listener, so once one changes the state, the components after it do not
      // hear this event either.
      if (serial != serial_ || !Alive()) return false;
    }
  }
  return true;
}

void Animator::Advance(float step) {
  // These references are into data that a listener can replace through SetController. They may be
  // used only while the serial is unchanged, which is why a false from FireEvent must lead
  // straight out.
  const AnimatorState& state = controller_->states[static_cast<std::size_t>(current_)];
  const std::vector<int>& order = eventOrder_[static_cast<std::size_t>(current_)];
  const std::uint64_t serial = serial_;
  const float length = LengthOf(state);
  // A zero, negative or non-finite step becomes 0, so clips do not run backwards. The loop below
  // still runs once, so events at time 0 fire even at speed 0.
  float remaining = step > 0.0f && std::isfinite(step) ? step : 0.0f;
  bool inclusive = entered_;  // the pass has just begun: events at its start are due
  entered_ = false;
  if (state.loop && remaining > length * kMaxPassesPerStep) {
    // Keeps one full pass and the remainder to be played normally. For a 0.5 s clip and a step of
    // 40.25 s, 79 passes are skipped and 0.75 s remains, ending half-way through a pass with 80
    // completed. The cap keeps the count within int.
    const double skipped = std::floor(static_cast<double>(remaining) / length) - 1.0;
    pass_ = static_cast<int>(std::min(static_cast<double>(pass_) + skipped, 2e9));
    remaining = std::fmod(remaining, length) + length;
  }
  while (true) {
    const float from = clipTime_;
    const float end = from + remaining;
    const float passEnd = std::min(end, length);
    for (int index : order) {
      const AnimationEvent& e = state.events[static_cast<std::size_t>(index)];
      // A time outside the clip is moved to its nearest end. Clamping does not disturb the sorted
      // order, so the break below stays correct.
      const float at = std::clamp(e.time, 0.0f, length);
      if (at > passEnd) break;
      // The start is exclusive and the end inclusive: a step from 0.4 to 0.7 fires an event at
      // 0.7, and the next step, starting there, does not repeat it. On return clipTime_ is left
      // alone, because Enter may have set it for the new state.
      if (at > from || (inclusive && at == from))
        if (!FireEvent(e.functionName, serial)) return;
    }
    clipTime_ = passEnd;
    // A clip that does not loop stays at its length, so later steps find no event beyond it. A
    // looping clip that lands exactly on its end wraps at once, and its events at 0 fire in this
    // same step.
    if (!state.loop || end < length) return;
    remaining = end - length;  // the clip wraps: the rest of the step runs in the next pass
    clipTime_ = 0.0f;
    ++pass_;
    inclusive = true;
  }
}

void Animator::Update() {
  if (current_ < 0) return;
  // The current state's own transitions are looked up only if no "any" transition fired, so
  // current_ is still the state they belong to.
  if (!TryTransitions(anyTransitions_, true))
    TryTransitions(stateTransitions_[static_cast<std::size_t>(current_)], false);
  // Worked out after the transitions, so a state entered this frame advances at its own speed at
  // once.
  const float step =
      Time::deltaTime() * speed * controller_->states[static_cast<std::size_t>(current_)].speed;
  Advance(step);
}

}  // namespace eng

/*
 * Turns the JSON description of a state machine into an AnimatorController, dropping broken
 * entries one by one so that the rest still loads. FromJson reads parameters, states, the default
 * state and transitions in that order. FindState runs on the half-built controller, first to
 * reject repeated states and then to resolve the names used by the default state and the
 * transitions, so the states have to be read before both. The words for types and condition modes
 * are translated by two fixed tables and Lookup.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/data/Content.h"

namespace eng {
namespace {

constexpr std::array<std::pair<std::string_view, AnimatorConditionMode>, 7> kModes{{
    {"true", AnimatorConditionMode::True},
    {"false", AnimatorConditionMode::False},
    {"trigger", AnimatorConditionMode::Trigger},
    {"greater", AnimatorConditionMode::Greater},
    {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},
    {"notEquals", AnimatorConditionMode::NotEquals},
}};

constexpr std::array<std::pair<std::string_view, AnimatorParameterType>, 4> kTypes{{
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int},
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger},
}};

// Compares exactly, case included: "notEquals" is found, while "NotEquals" gives nullopt, which
// FromJson logs as a fault.
template <class T, std::size_t N>
std::optional<T> Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name) {
  for (const auto& [key, value] : table)
    if (key == name) return value;
  return std::nullopt;
}

// The number a parameter's "default" holds: a JSON bool reads as 0 or 1.
float DefaultValue(const content::Reader& r) {
  const nlohmann::json* field = r.Find("default");
  // Only a real JSON bool is handled here; a missing default goes on to r.Float, which is given 0
  // to fall back on.
  if (field != nullptr && field->is_boolean()) return field->get<bool>() ? 1.0f : 0.0f;
  return r.Float("default", 0.0f);
}

}  // namespace

// The pointer goes into `states`, so adding to or replacing that vector can leave it dangling.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

AnimatorController AnimatorController::FromJson(const nlohmann::json& json, std::string_view where) {
  AnimatorController c;
  const content::Reader root(json, std::string(where));
  if (!root.Valid()) return c;

  for (const content::Reader& p : root.Objects("parameters")) {
    if (!p.Valid()) continue;
    AnimatorParameter param;
    param.name = p.String("name", "");
    const std::string type = p.String("type", "bool");
    const auto parsedType = Lookup(kTypes, type);
    if (param.name.empty() || !parsedType) {
      log::Error(
          fmt::format("{}: a parameter needs a name and a type of float, int, bool or trigger "
                      "(has \"{}\", \"{}\"); left out",
                      p.Where(), param.name, type));
      continue;
    }
    param.type = *parsedType;
    param.defaultValue = DefaultValue(p);
    c.parameters.push_back(std::move(param));
  }

  for (const content::Reader& s : root.Objects("states")) {
    if (!s.Valid()) continue;
    AnimatorState state;
    state.name = s.String("name", "");
    // Only the states accepted so far are searched, so the first of two states with one name stays
    // and the second is dropped.
    if (state.name.empty() || c.FindState(state.name) != nullptr) {
      log::Error(
          fmt::format("{}: a state needs a name of its own (has \"{}\"); left out", s.Where(), state.name));
      continue;
    }
    state.length = s.Float("length", 1.0f);
    // The negated test also catches NaN, which `length <= 0` would let through.
    if (!(state.length > 0.0f)) {
      log::Error(
          fmt::format("{}: field \"length\" should be above 0 but is {}; 1 used", s.Where(), state.length));
      state.length = 1.0f;
    }
    state.loop = s.Bool("loop", false);
    state.speed = s.Float("speed", 1.0f);
    for (const content::Reader& e : s.Objects("events")) {
      if (!e.Valid()) continue;
      AnimationEvent event{e.Float("time", 0.0f), e.String("function", "")};
      if (event.functionName.empty()) {
        log::Error(fmt::format("{}: an event needs a \"function\"; left out", e.Where()));
        continue;
      }
      state.events.push_back(std::move(event));
    }
    c.states.push_back(std::move(state));
  }

  c.defaultState = root.String("defaultState", "");
  // An empty name is no fault, as it stands for the first state. An unknown name is cleared to get
  // that same meaning, but only after the message has printed it.
  if (!c.defaultState.empty() && c.FindState(c.defaultState) == nullptr) {
    log::Error(fmt::format("{}: field \"defaultState\" names no state (\"{}\"); the first state is used",
                           where, c.defaultState));
    c.defaultState.clear();
  }

  for (const content::Reader& t : root.Objects("transitions")) {
    if (!t.Valid()) continue;
    AnimatorTransition transition;
    transition.from = t.String("from", "");
    transition.to = t.String("to", "");
    // "any" is accepted as a source without being a listed state; the target has to be found among
    // the states.
    const bool fromKnown = transition.from == AnimatorTransition::kAnyState || c.FindState(transition.from);
    if (!fromKnown || c.FindState(transition.to) == nullptr) {
      log::Error(fmt::format("{}: a transition names an unknown state (from \"{}\" to \"{}\"); left out",
                             t.Where(), transition.from, transition.to));
      continue;
    }
    // One bad condition drops the whole transition. Keeping the transition without it would loosen
    // the rule: if "IsDead" and "Speed" must both hold, losing "IsDead" would let it fire on
    // "Speed" alone.
    bool ok = true;
    for (const content::Reader& k : t.Objects("conditions")) {
      const std::string mode = k.String("mode", "");
      const auto parsedMode = Lookup(kModes, mode);
      // True only fills the field when the mode is unknown; the check below then discards the
      // condition, so it never reaches a transition.
      AnimatorCondition condition{k.String("parameter", ""), parsedMode.value_or(AnimatorConditionMode::True),
                                  k.Float("value", 0.0f)};
      if (!k.Valid() || condition.parameter.empty() || !parsedMode) {
        log::Error(
            fmt::format("{}: a condition needs a parameter and a mode of true, false, trigger, greater, "
                        "less, equals or notEquals (has \"{}\", \"{}\"); transition left out",
                        k.Where(), condition.parameter, mode));
        ok = false;
        break;
      }
      transition.conditions.push_back(std::move(condition));
    }
    if (!ok) continue;
    // Read only when present, so that an absent exitTime stays nullopt. Storing the fallback of 1
    // for every transition would make each one wait for the end of the clip's first pass.
    if (t.Has("exitTime")) transition.exitTime = t.Float("exitTime", 1.0f);
    transition.toSelf = t.Bool("toSelf", false);
    c.transitions.push_back(std::move(transition));
  }
  return c;
}

}  // namespace eng

#pragma once
// How hub payloads appear in the trace, and the record every hub raise writes.
//
// TraceValue is an overload set: ints, bools and texts are themselves, lists are arrays, and
// each game object type passed by pointer has its own function (null for a null pointer).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CardOrBooster.h"
#include "platform/base/Trace.h"

class ChestLoot;
class ChestConfig;

inline nlohmann::ordered_json TraceValue(int value) { return value; }
inline nlohmann::ordered_json TraceValue(bool value) { return value; }
inline nlohmann::ordered_json TraceValue(const std::string& value) { return value; }

nlohmann::ordered_json TraceValue(const ChestLoot* loot);
nlohmann::ordered_json TraceValue(const ChestConfig* config);
nlohmann::ordered_json TraceValue(const DeckCardInstance* card);
nlohmann::ordered_json TraceValue(const CardScriptable* card);
nlohmann::ordered_json TraceValue(const CardOrBooster& entry);

// A callback has no value worth tracing.
inline nlohmann::ordered_json TraceValue(const std::function<void()>&) { return nullptr; }

template <class T>
nlohmann::ordered_json TraceValue(const std::vector<T>& list) {
  auto out = nlohmann::ordered_json::array();
  for (const T& entry : list) out.push_back(TraceValue(entry));
  return out;
}

// {"k":"event","hub":hub,"name":name,"args":[...]}, written whether or not anyone listens.
template <class... A>
void TraceEvent(std::string_view hub, std::string_view name, const A&... args) {
  if (!eng::trace::Enabled()) return;
  auto r = eng::trace::Begin("event");
  r["hub"] = hub;
  r["name"] = name;
  auto list = nlohmann::ordered_json::array();
  (list.push_back(TraceValue(args)), ...);
  r["args"] = std::move(list);
  eng::trace::Write(r);
}

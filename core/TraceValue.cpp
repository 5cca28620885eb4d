/*
 * Renders game objects for the trace by type name alone, with a CardOrBooster sent on to the
 * overload of the pointer it holds.
 */
#include "core/TraceValue.h"

#include <variant>

namespace {
// Until a type traces its own fields it shows as {"type": name}.
nlohmann::ordered_json Placeholder(const void* object, const char* type) {
  if (!object) return nullptr;
  nlohmann::ordered_json out;
  out["type"] = type;
  return out;
}
}  // namespace

nlohmann::ordered_json TraceValue(const ChestLoot* loot) { return Placeholder(loot, "ChestLoot"); }
nlohmann::ordered_json TraceValue(const ChestConfig* config) { return Placeholder(config, "ChestConfig"); }
nlohmann::ordered_json TraceValue(const DeckCardInstance* card) {
  return Placeholder(card, "DeckCardInstance");
}
nlohmann::ordered_json TraceValue(const CardScriptable* card) { return Placeholder(card, "CardScriptable"); }

// Each alternative needs its own overload declared in the header: a pointer without one could
// convert to bool and trace as true.
nlohmann::ordered_json TraceValue(const CardOrBooster& entry) {
  return std::visit([](const auto* object) { return TraceValue(object); }, entry);
}

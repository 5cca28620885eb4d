// The publisher stand-in's analytics reports, recorded with their arguments by name.
#include <string>

#include "platform/services/Pallimor.h"
#include "platform/services/PallimorInternal.h"

namespace eng {
namespace {

using nlohmann::ordered_json;

// Starts from an explicit object, so an empty set would give {} and not null. ordered_json keeps
// keys in the order they are added.
ordered_json Properties(const EventProperties& properties) {
  ordered_json out = ordered_json::object();
  for (const auto& [key, value] : properties) out[key] = value;
  return out;
}

// An empty set leaves the key out altogether, so a reader of the recorded call has to treat a
// missing key as "no properties".
void AddIfAny(ordered_json& args, const char* name, const EventProperties& properties) {
  if (!properties.empty()) args[name] = Properties(properties);
}

}  // namespace

// The arguments are added in parameter order, and ordered_json keeps that order in the record.
void Pallimor::OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties,
                             const EventProperties& eventContextProperties) {
  ordered_json args = ordered_json::object();
  args["levelNumber"] = levelNumber;
  AddIfAny(args, "eventProperties", eventProperties);
  AddIfAny(args, "eventContextProperties", eventContextProperties);
  publisher_internal::RecordCall("OnGameStarted", std::move(args));
}

void Pallimor::OnGameFinished(bool levelComplete, int score, std::string_view levelNumber,
                              const EventProperties& eventProperties,
                              const EventProperties& eventContextProperties) {
  ordered_json args = ordered_json::object();
  args["levelComplete"] = levelComplete;
  args["score"] = score;
  args["levelNumber"] = levelNumber;
  AddIfAny(args, "eventProperties", eventProperties);
  AddIfAny(args, "eventContextProperties", eventContextProperties);
  publisher_internal::RecordCall("OnGameFinished", std::move(args));
}

// Unlike the two property sets, type and analyticsProviders are recorded even when empty, so those
// keys are present in each recorded event.
void Pallimor::TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties,
                                std::string_view type,
                                const std::vector<AnalyticsProvider>& analyticsProviders,
                                const EventProperties& eventContextProperties) {
  ordered_json args = ordered_json::object();
  args["eventName"] = eventName;
  AddIfAny(args, "eventProperties", eventProperties);
  args["type"] = type;
  // Made as an array up front so that an empty provider list is recorded as [] and not null.
  // Providers go in as their enum numbers, which makes a renumbered AnalyticsProvider change the
  // recorded output.
  ordered_json providers = ordered_json::array();
  for (AnalyticsProvider p : analyticsProviders) providers.push_back(static_cast<int>(p));
  args["analyticsProviders"] = std::move(providers);
  // Added last to match the parameter order; moving it up would reorder the keys in the record.
  AddIfAny(args, "eventContextProperties", eventContextProperties);
  publisher_internal::RecordCall("TrackCustomEvent", std::move(args));
}

}  // namespace eng

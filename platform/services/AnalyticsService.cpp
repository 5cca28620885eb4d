/*
 * Reads text values from the publisher's remote records, interprets one of them as an on/off
 * switch, and reports design events. Both value readers go through GetRemoteConfigsValueAsString,
 * which looks the record up again on each call and keeps no copy here. Queries are only traced,
 * while NewDesignEvent goes through Pallimor::Record and so also lands in Pallimor::Calls().
 */
#include "platform/services/AnalyticsService.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/services/Pallimor.h"
#include "platform/services/RemoteRecord.h"

namespace eng {

bool AnalyticsService::IsRemoteConfigsReady() {
  publisher_detail::TraceQuery("IsRemoteConfigsReady", nlohmann::ordered_json::object());
  return Time::frameCount() >= 1;
}

std::string AnalyticsService::GetRemoteConfigsValueAsString(std::string_view key,
                                                            std::string_view defaultValue) {
  publisher_detail::TraceQuery("GetRemoteConfigsValueAsString",
                               {{"key", key}, {"defaultValue", defaultValue}});
  const nlohmann::json* record = Pallimor::FindRecord(kRecordName);
  // A missing record or key gives the default without a log entry; only a value of the wrong shape
  // is reported.
  if (record == nullptr) return std::string(defaultValue);
  if (!record->is_object()) {
    publisher_detail::RecordNotAnObject(kRecordName, *record);
    return std::string(defaultValue);
  }
  const auto it = record->find(key);
  if (it == record->end()) return std::string(defaultValue);
  std::string value(defaultValue);
  std::string problem;
  if (!remote_detail::Decode(*it, value, problem)) remote_detail::FieldError(kRecordName, key, problem);
  return value;
}

bool AnalyticsService::IsCheatCode() {
  const std::string text = GetRemoteConfigsValueAsString("IsCheatCode", "0");
  // Digits after an optional sign; any length, since only "is it zero" matters.
  std::string_view digits = text;
  // Drops one sign at most: "-12" leaves "12", but "+-1" leaves "-1" and fails the digit test.
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  // all_of is true for an empty range, so without the empty check "" or a lone "-" would pass as
  // decimal.
  const bool decimal = !digits.empty() &&
                       std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!decimal) {
    log::Warning(
        fmt::format("Remote record {}: field \"IsCheatCode\" is \"{}\", not a decimal integer; cheats "
                    "stay off",
                    kRecordName, text));
    return false;
  }
  // No conversion, so no length can overflow: "-0" and "000" are off, "010" is on.
  return std::any_of(digits.begin(), digits.end(), [](char c) { return c != '0'; });
}

void AnalyticsService::NewDesignEvent(std::string_view eventName) {
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  args["eventName"] = eventName;
  Pallimor::Record("NewDesignEvent", std::move(args));
}

}  // namespace eng

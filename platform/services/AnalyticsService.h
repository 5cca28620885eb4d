#pragma once
// The analytics service of the publisher layer: remote values and design events.
//
// Its remote values sit in the publisher's remote records under "AnalyticsService":
//   {"AnalyticsService": {"IsCheatCode": "0"}}
// Every value is a text; a value of another type logs an error naming the record and the key
// and gives the caller's default. The values count as ready from the first frame on.
#include <string>
#include <string_view>

namespace eng {

class AnalyticsService {
 public:
  AnalyticsService() = delete;

  static constexpr const char* kRecordName = "AnalyticsService";

  // True from the first frame on (Time::frameCount() >= 1).
  static bool IsRemoteConfigsReady();
  // The text under `key`, or defaultValue when it is missing or not a text.
  static std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue);
  // "IsCheatCode" (default "0") read as a decimal integer: any value but 0 turns cheats on. A
  // text that is not a decimal integer logs a warning and counts as off.
  static bool IsCheatCode();

  // Traced and recorded with the publisher's calls, as "NewDesignEvent".
  static void NewDesignEvent(std::string_view eventName);
};

}  // namespace eng

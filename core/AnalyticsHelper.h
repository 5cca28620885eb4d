#pragma once
// The game's custom analytics events, sent to the analytics service and to the publisher's own
// analytics.
#include <string_view>

#include "platform/services/Pallimor.h"

class AnalyticsHelper {
 public:
  AnalyticsHelper() = delete;

  // `data` goes both as the event's properties and as its context properties, with type "custom".
  static void TrackCustomEvent(std::string_view name, const eng::EventProperties& data);
};

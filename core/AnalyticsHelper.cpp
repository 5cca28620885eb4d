/*
 * Forwards a custom event to two fixed analytics providers; the provider list is built once, on
 * the first call.
 */
#include "core/AnalyticsHelper.h"

#include <vector>

void AnalyticsHelper::TrackCustomEvent(std::string_view name, const eng::EventProperties& data) {
  static const std::vector<eng::AnalyticsProvider> providers{eng::AnalyticsProvider::AnalyticsService,
                                                             eng::AnalyticsProvider::Publisher};
  eng::Pallimor::TrackCustomEvent(name, data, "custom", providers, data);
}

/*
 * Picks a timer's format by testing day, hour and minute in falling order, so the first unit the
 * span exceeds decides which pair TwoUnits joins.
 */
#include "core/TimeSpanExtension.h"

#include "platform/base/Clock.h"

namespace {
// "<whole><bigUnit> <rest, two digits><smallUnit>".
std::string TwoUnits(std::int64_t whole, const char* bigUnit, std::int64_t rest, const char* smallUnit) {
  std::string out = std::to_string(whole);
  out += bigUnit;
  out += ' ';
  if (rest < 10) out += '0';
  out += std::to_string(rest);
  out += smallUnit;
  return out;
}
}  // namespace

// Each remainder comes from the whole count of the smaller unit: 27 hours give 27 / 24 = 1 and 27
// % 24 = 3, so "1d 03h".
std::string TimeSpanExtension::ToTimerString(std::int64_t spanTicks) {
  // Whole-unit comparisons are exact where fractional totals would not be.
  if (spanTicks > eng::kTicksPerDay)
    return TwoUnits(spanTicks / eng::kTicksPerDay, "d", spanTicks / eng::kTicksPerHour % 24, "h");
  if (spanTicks > eng::kTicksPerHour)
    return TwoUnits(spanTicks / eng::kTicksPerHour, "h", spanTicks / eng::kTicksPerMinute % 60, "min");
  if (spanTicks > eng::kTicksPerMinute)
    return TwoUnits(spanTicks / eng::kTicksPerMinute, "min", spanTicks / eng::kTicksPerSecond % 60, "s");
  std::string out = std::to_string(spanTicks / eng::kTicksPerSecond);
  out += 's';
  return out;
}

#pragma once
// Countdown texts for chest and offer timers.
#include <cstdint>
#include <string>

class TimeSpanExtension {
 public:
  TimeSpanExtension() = delete;

  // A span of 100 ns ticks as its two largest units: "1d 03h", "2h 07min", "4min 09s", "42s".
  // A unit is used only for spans strictly longer than one of it, so exactly one day reads
  // "24h 00min", one hour "60min 00s" and one minute "60s". The leading number is the whole
  // count of that unit in the span, the second the remainder below it, two digits. Spans of
  // one minute or less, negative ones included, show their whole seconds truncated toward zero
  // ("-90s").
  static std::string ToTimerString(std::int64_t spanTicks);
};

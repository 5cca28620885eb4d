/*
 * Checks a table of tick counts against their timer text, in which the two largest units are
 * shown, the second is zero-padded and fractions of a second are dropped.
 */
#include "core/TimeSpanExtension.h"

#include <gtest/gtest.h>

#include "platform/base/Clock.h"

namespace {

TEST(TimeSpanExtension, ToTimerString) {
  constexpr std::int64_t s = eng::kTicksPerSecond, min = eng::kTicksPerMinute, h = eng::kTicksPerHour,
                         d = eng::kTicksPerDay;
  struct Case {
    std::int64_t ticks;
    const char* text;
  };
  // A larger unit takes over only when its length is exceeded: exactly one minute is "60s", one
  // tick more is "1min 00s". Negative spans stay in seconds.
  const Case cases[] = {
      {d + 3 * h + 5 * min, "1d 03h"},
      {2 * h + 7 * min, "2h 07min"},
      {4 * min + 9 * s, "4min 09s"},
      {42 * s, "42s"},
      {42 * s + 9'999'999, "42s"},
      {0, "0s"},
      {59 * s, "59s"},
      {min, "60s"},
      {min + 1, "1min 00s"},
      {61 * s, "1min 01s"},
      {h, "60min 00s"},
      {h + s, "1h 00min"},
      {d, "24h 00min"},
      {d + s, "1d 00h"},
      {12 * d + 23 * h + 59 * min, "12d 23h"},
      {-90 * s, "-90s"},
      {-2 * h, "-7200s"},
  };
  for (const Case& k : cases) EXPECT_EQ(TimeSpanExtension::ToTimerString(k.ticks), k.text) << k.ticks;
}

}  // namespace

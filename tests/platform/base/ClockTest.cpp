/*
 * These tests pin down time kept as a count of 100 ns ticks from 0001-01-01. They work upwards:
 * first the conversion between ticks and calendar fields, then ISO 8601 text, then a clock that
 * moves only when told to, and last its time zones. The later tests write instants as text and
 * compare formatted text, so they lean on the parser and formatter tested before them. The shared
 * clock is touched by one test, which puts back what it found.
 */
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"

namespace eng {
namespace {

// Returns a value, so it can't use ASSERT, which needs a void function. Text that doesn't parse
// fails the test and then counts as tick 0, so the rest still runs.
std::int64_t Iso(std::string_view text) {
  const auto ticks = ParseIso8601Utc(text);
  EXPECT_TRUE(ticks.has_value()) << text;
  return ticks.value_or(0);
}

// If the zone is refused, the test fails and the clock comes back still in UTC, the zone a new
// clock has.
Clock InZone(std::string_view zone) {
  Clock clock;
  EXPECT_TRUE(clock.SetZone(zone)) << zone;
  return clock;
}

TEST(ClockTicks, EpochConstantsMatchDayCounts) {
  // Days from 0001-01-01: 1970 is 1969*365 + 477 leap days; 2026 is 2025*365 + 491.
  EXPECT_EQ(kUnixEpochTicks, 621'355'968'000'000'000);
  // 739616 days at 864,000,000,000 ticks a day.
  EXPECT_EQ(FromCivil({2026, 1, 1}), 639'028'224'000'000'000);
  EXPECT_EQ(FromCivil({1, 1, 1}), 0);
  EXPECT_EQ(FormatIso8601(kHeadlessStartTicks), "2026-01-01T12:00:00Z");
  // The last field counts ticks within the second. One value is a tick after midnight and the
  // other a tick before it, so a carry lost at the turn of the year would show.
  EXPECT_EQ(FromCivil({2026, 1, 1, 0, 0, 0, 1}) - FromCivil({2025, 12, 31, 23, 59, 59, 9'999'999}), 2);
}

TEST(ClockTicks, CivilFieldsRoundTrip) {
  // The first and last cases are the two ends of the supported range, and the others sit by leap
  // days and year ends, where a day count is easiest to get wrong by one.
  const CivilTime cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1900, 3, 1, 0, 0, 0, 0},  // 1900 has no 29 February
      {2000, 2, 29, 6, 30, 15, 1},
      {2024, 12, 31, 23, 59, 59, 9'999'999},
      {9999, 12, 31, 23, 59, 59, 9'999'999},
  };
  for (const CivilTime& c : cases) {
    const std::int64_t ticks = FromCivil(c);
    EXPECT_EQ(ToCivil(ticks), c) << FormatIso8601(ticks);
  }
  // A century year is a leap year only if 400 divides it, so 28 February to 1 March is one day in
  // 1900 and two in 2000.
  EXPECT_EQ(FromCivil({1900, 3, 1}) - FromCivil({1900, 2, 28}), kTicksPerDay);
  EXPECT_EQ(FromCivil({2000, 3, 1}) - FromCivil({2000, 2, 28}), 2 * kTicksPerDay);
}

TEST(ClockIso8601, FormatsAndParsesBackExactly) {
  // The fraction is written with seven digits when there is one and left out when it is zero, so
  // only texts in that form come back unchanged.
  for (std::string_view text :
       {"2026-01-01T12:00:00Z", "0001-01-01T00:00:00Z", "2024-02-29T23:59:59.9999999Z",
        "2026-06-30T08:05:03.0000001Z", "9999-12-31T23:59:59.9999999Z"}) {
    EXPECT_EQ(FormatIso8601(Iso(text)), text);
  }
  // Fraction digits count from the left: .5 is 5,000,000 ticks, not 5.
  EXPECT_EQ(Iso("2026-01-01T12:00:00.5Z") - Iso("2026-01-01T12:00:00Z"), kTicksPerSecond / 2);
  EXPECT_EQ(Iso("2026-01-01T12:00:00.000Z"), Iso("2026-01-01T12:00:00Z"));
}

TEST(ClockIso8601, OffsetFormsGiveTheSameInstant) {
  // The offset is how far local time is ahead of UTC, so it is taken away: 13:30 less 1:30 is
  // 12:00, and 07:00 less -5:00 is 12:00 as well.
  EXPECT_EQ(Iso("2026-01-01T13:30:00+01:30"), Iso("2026-01-01T12:00:00Z"));
  EXPECT_EQ(Iso("2026-01-01T07:00:00-05:00"), Iso("2026-01-01T12:00:00Z"));
  EXPECT_EQ(Iso("2026-01-01T12:00:00+00:00"), Iso("2026-01-01T12:00:00Z"));
}

TEST(ClockIso8601, RejectsMalformedText) {
  // Every entry must be refused outright, neither rounded, nor carried over to the next day or
  // month, nor read up to the first bad character. The entry with an offset in year 1 is well
  // formed, but its UTC instant falls half an hour before tick 0.
  for (std::string_view text : {
           "",
           "2026-01-01T12:00:00",            // no zone
           "2026-01-01 12:00:00Z",           // space for T
           "2026-1-01T12:00:00Z",            // short month
           "2026-13-01T12:00:00Z",           // month 13
           "2026-02-29T12:00:00Z",           // 2026 is not a leap year
           "2026-04-31T12:00:00Z",           // April has 30 days
           "2026-01-01T24:00:00Z",           // hour 24
           "2026-01-01T12:60:00Z",           // minute 60
           "2026-01-01T12:00:60Z",           // no leap seconds
           "2026-01-01T12:00:00.Z",          // fraction without digits
           "2026-01-01T12:00:00.12345678Z",  // finer than a tick
           "2026-01-01T12:00:00Z ",          // trailing text
           "2026-01-01T12:00:00+01",         // short offset
           "2026-01-01T12:00:00+0100",       // offset without colon
           "0000-12-31T23:59:59Z",           // year 0
           "0001-01-01T00:30:00+01:00",      // before the first tick
           "+2026-01-01T12:00:00Z",
       }) {
    EXPECT_EQ(ParseIso8601Utc(text), std::nullopt) << text;
  }
}

TEST(Clock, AdvancesFromTheInstantSet) {
  Clock clock;
  EXPECT_EQ(clock.UtcNow(), kHeadlessStartTicks);
  clock.SetUtcNow(Iso("2026-03-01T00:00:00Z"));
  // 90 s and then a day are added one after the other, giving 00:01:30 on the following day.
  clock.Advance(90 * kTicksPerSecond);
  clock.Advance(kTicksPerDay);
  EXPECT_EQ(FormatIso8601(clock.UtcNow()), "2026-03-02T00:01:30Z");
  clock.SetUtcNow(Iso("2026-03-01T00:00:00Z"));  // drops what was advanced
  EXPECT_EQ(FormatIso8601(clock.UtcNow()), "2026-03-01T00:00:00Z");
}

TEST(Clock, UtcZoneMapsLocalToItself) {
  Clock clock;
  EXPECT_EQ(clock.ZoneName(), "UTC");
  EXPECT_EQ(clock.LocalNow(), clock.UtcNow());
  EXPECT_EQ(clock.ToUniversal(kHeadlessStartTicks), kHeadlessStartTicks);
}

// One pair of matching times, used in both directions. The local text ends in Z only because the
// parser and formatter need it; it is a wall-clock reading, not a UTC instant.
struct ZoneCase {
  const char* zone;
  const char* utc;
  const char* local;
};

TEST(ClockZone, LocalTimeFollowsStandardAndDaylightTime) {
  // Berlin is one hour ahead in winter and two in summer, New York five behind and four. At the
  // October change local time runs backwards: one second of UTC takes Berlin from 02:59:59 to
  // 02:00:00.
  const ZoneCase cases[] = {
      {"Europe/Berlin", "2026-01-15T12:00:00Z", "2026-01-15T13:00:00Z"},
      {"Europe/Berlin", "2026-07-15T12:00:00Z", "2026-07-15T14:00:00Z"},
      {"America/New_York", "2026-01-15T12:00:00Z", "2026-01-15T07:00:00Z"},
      {"America/New_York", "2026-07-15T12:00:00Z", "2026-07-15T08:00:00Z"},
      {"America/New_York", "2026-01-01T03:00:00Z", "2025-12-31T22:00:00Z"},  // local date is the day before
      // Berlin springs forward at 01:00Z; the last tick before it is still standard time.
      {"Europe/Berlin", "2026-03-29T00:59:59.9999999Z", "2026-03-29T01:59:59.9999999Z"},
      {"Europe/Berlin", "2026-03-29T01:00:00Z", "2026-03-29T03:00:00Z"},
      {"Europe/Berlin", "2026-10-25T00:59:59Z", "2026-10-25T02:59:59Z"},
      {"Europe/Berlin", "2026-10-25T01:00:00Z", "2026-10-25T02:00:00Z"},
  };
  for (const ZoneCase& c : cases) {
    const Clock clock = InZone(c.zone);
    EXPECT_EQ(FormatIso8601(clock.ToLocal(Iso(c.utc))), c.local) << c.zone << " " << c.utc;
  }
}

TEST(ClockZone, UniversalOfAnOrdinaryLocalTimeInvertsToLocal) {
  const Clock clock = InZone("America/New_York");
  // The last instant is 02:00 local, the first moment after New York's repeated hour from 01:00 to
  // 02:00. Inside that hour the way back would be ambiguous, and a time from its second pass would
  // not return to itself.
  for (const char* utc : {"2026-01-15T12:00:00.1234567Z", "2026-07-15T12:00:00Z", "2026-11-01T07:00:00Z"}) {
    EXPECT_EQ(FormatIso8601(clock.ToUniversal(clock.ToLocal(Iso(utc)))), utc);
  }
}

TEST(ClockZone, GapUsesTheOffsetBeforeAndOverlapTheFirstOccurrence) {
  // In the gap, Berlin's 02:30 less the winter hour is 01:30Z, half an hour after the jump. In the
  // overlap, 02:30 less the two summer hours is 00:30Z, the earlier of the two candidates.
  const ZoneCase cases[] = {
      // Spring forward: 02:30 does not exist; read with standard time it lands after the jump.
      {"Europe/Berlin", "2026-03-29T01:30:00Z", "2026-03-29T02:30:00Z"},
      {"America/New_York", "2026-03-08T07:30:00Z", "2026-03-08T02:30:00Z"},
      // Fall back: 02:30 (Berlin) and 01:30 (New York) happen twice; the first is in daylight time.
      {"Europe/Berlin", "2026-10-25T00:30:00Z", "2026-10-25T02:30:00Z"},
      {"America/New_York", "2026-11-01T05:30:00Z", "2026-11-01T01:30:00Z"},
  };
  for (const ZoneCase& c : cases) {
    const Clock clock = InZone(c.zone);
    EXPECT_EQ(FormatIso8601(clock.ToUniversal(Iso(c.local))), c.utc) << c.zone << " " << c.local;
  }
  const Clock berlin = InZone("Europe/Berlin");
  // A time in the gap doesn't survive the round trip: 02:30 comes back as 03:30, a time that
  // exists.
  EXPECT_EQ(FormatIso8601(berlin.ToLocal(berlin.ToUniversal(Iso("2026-03-29T02:30:00Z")))),
            "2026-03-29T03:30:00Z");
}

TEST(ClockZone, UnknownZoneLogsAndKeepsThePreviousZone) {
  Clock clock = InZone("Europe/Berlin");
  // Made after the valid zone is set, so the count of two belongs to the two refused names.
  log::Capture capture;
  EXPECT_FALSE(clock.SetZone("Mars/Olympus_Mons"));
  EXPECT_FALSE(clock.SetZone(""));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "\"Mars/Olympus_Mons\""));
  EXPECT_EQ(capture.Count(log::Level::Error), 2);
  EXPECT_EQ(clock.ZoneName(), "Europe/Berlin");
  EXPECT_EQ(FormatIso8601(clock.ToLocal(Iso("2026-01-15T12:00:00Z"))), "2026-01-15T13:00:00Z");
}

TEST(ClockWall, ResetReturnsToTheHeadlessStart) {
  Clock& clock = WallClock();
  const std::int64_t savedNow = clock.UtcNow();
  // A copy of the name, needed because the zone is changed before the name is used again.
  const std::string savedZone = clock.ZoneName();
  // The instant, the advance and the zone are all moved off their start values, so a reset that
  // missed one would be seen.
  clock.SetUtcNow(Iso("2030-05-05T05:05:05Z"));
  clock.Advance(kTicksPerHour);
  ASSERT_TRUE(clock.SetZone("America/New_York"));
  ResetStatics();
  EXPECT_EQ(FormatIso8601(clock.UtcNow()), "2026-01-01T12:00:00Z");
  EXPECT_EQ(clock.ZoneName(), "UTC");
  // Other tests in the process share this clock, so it is handed back as it was found.
  clock.SetUtcNow(savedNow);
  clock.SetZone(savedZone);
}

TEST(ClockMachine, ReadsTheRealClockAndZone) {
  // Only bounds: the point is the epoch conversion, not the moment the test runs.
  const std::int64_t now = Clock::MachineUtcNow();
  // Ticks counted from 1970 without the epoch constant added would land in the first century and
  // fail this bound.
  EXPECT_GT(now, Iso("2024-01-01T00:00:00Z"));
  EXPECT_LT(now, Iso("2100-01-01T00:00:00Z"));
  // The machine's zone name must be one that SetZone accepts. A temporary clock takes it, so the
  // shared one keeps its zone.
  EXPECT_TRUE(Clock().SetZone(Clock::MachineZoneName())) << Clock::MachineZoneName();
}

}  // namespace
}  // namespace eng

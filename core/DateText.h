#pragma once
// The stored form of a date: the decimal text of a signed 64-bit value whose bit 63 marks a local
// date and whose low 62 bits hold the instant in UTC as 100 ns ticks since 0001-01-01. Dates are
// written as local dates (so the text is negative) and read back as the UTC instant they name;
// the local wall time is then eng::WallClock().ToLocal(instant), by the zone's offset at it.
//
//   ToText(2024-01-01T00:00:00Z) == "-8584975396854775808", in every time zone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateText {
 public:
  DateText() = delete;

  // 9999-12-31T23:59:59.9999999, the last instant a date may name.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  // The stored text of a UTC instant (0..kMaxTicks; outside, it is clamped into the range).
  static std::string ToText(std::int64_t utcTicks);
  // The UTC instant a stored text names. nullopt (a missing date) for an empty text, one that is
  // not a whole decimal 64-bit number, or one naming an instant outside 0001..9999 in UTC or in
  // local time. A text without the local mark is read as the .NET-style binary date it would be:
  // bit 62 set is a UTC instant, neither bit a local wall time of the clock's zone.
  static std::optional<std::int64_t> FromText(std::string_view text);
};

#pragma once
// The wall clock: the only source of calendar time in the game. Instants and durations are
// std::int64_t ticks of 100 ns; an instant counts from 0001-01-01 00:00:00 on the proleptic
// Gregorian calendar. The engine sets and advances the clock; nothing reads the machine's
// clock except the windowed front end, once, through Clock::MachineUtcNow().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace eng {

inline constexpr std::int64_t kTicksPerMicrosecond = 10;
inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

// 1970-01-01T00:00:00Z: 719162 days after 0001-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;
// 2026-01-01T12:00:00Z, where a headless run starts: 739616 days after 0001-01-01, plus 12 h.
inline constexpr std::int64_t kHeadlessStartTicks = 739'616 * kTicksPerDay + 12 * kTicksPerHour;

// Calendar fields of an instant. ticksOfSecond is 0..9'999'999.
struct CivilTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int64_t ticksOfSecond = 0;

  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Calendar fields (UTC, or local when given local ticks) of an instant in ticks.
CivilTime ToCivil(std::int64_t ticks);
// The fields must name a real date and time; month and day are not normalised.
std::int64_t FromCivil(const CivilTime& civil);

// "2026-01-01T12:00:00Z", with 1..7 digits of fraction after the seconds, and "+hh:mm" or
// "-hh:mm" in place of the "Z". Anything else, or an instant before 0001-01-01 or after
// 9999-12-31, gives nullopt.
std::optional<std::int64_t> ParseIso8601Utc(std::string_view text);
// "2026-01-01T12:00:00Z"; a fraction of the second is written as 7 digits when it is not 0.
std::string FormatIso8601(std::int64_t ticks);

class Clock {
 public:
  Clock();  // reads 2026-01-01T12:00:00Z, zone UTC

  // The clock now reads `ticks` (UTC) and advances from there.
  void SetUtcNow(std::int64_t ticks);
  std::int64_t UtcNow() const { return start_ + elapsed_; }  // ticks since 0001-01-01, UTC
  void Advance(std::int64_t ticks) { elapsed_ += ticks; }    // moves the clock on by `ticks`

  // An IANA zone name ("Europe/Berlin"). An unknown name logs an error, keeps the zone and
  // returns false.
  bool SetZone(std::string_view ianaName);
  std::string ZoneName() const { return zoneName_; }  // "UTC" until a zone is set

  // Local wall time of a UTC instant, by the zone's rules including daylight saving.
  std::int64_t ToLocal(std::int64_t utcTicks) const;
  std::int64_t LocalNow() const { return ToLocal(UtcNow()); }  // ToLocal(UtcNow())
  // The UTC instant of a local wall time. A time skipped by a spring-forward gap is read with
  // the offset in force before the gap (02:30 in a 02:00->03:00 gap becomes 03:30 local); a
  // time repeated by an autumn overlap gives its first occurrence.
  std::int64_t ToUniversal(std::int64_t localTicks) const;

  // The machine's real clock and zone; only the windowed front end calls these.
  static std::int64_t MachineUtcNow();   // ticks since 0001-01-01, UTC
  static std::string MachineZoneName();  // "UTC" when the machine's zone can't be found

 private:
  std::int64_t start_ = kHeadlessStartTicks;
  std::int64_t elapsed_ = 0;
  std::string zoneName_ = "UTC";
  const date::time_zone* zone_ = nullptr;  // nullptr is UTC, which needs no zone database
};

// The game's clock. On eng::ResetStatics it returns to 2026-01-01T12:00:00Z, zone UTC.
Clock& WallClock();

}  // namespace eng

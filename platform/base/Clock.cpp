/*
 * Converts between tick counts, calendar fields, ISO 8601 text and zone-local time, and holds the
 * game's shared clock. Conversions shift between the year-1 epoch of the ticks and the 1970 epoch
 * of the date library by a fixed number of days. A Clock stores UTC only, as a start plus the time
 * advanced since; its zone is applied when local time is asked for. WallClock owns the one shared
 * instance, and a reset hook puts its time and zone back.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <exception>

#include <date/date.h>
#include <date/tz.h>
#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"

namespace eng {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;

// 0001-01-01 and the last tick of 9999-12-31: the range ParseIso8601Utc accepts.
constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

// Division in C++ rounds towards zero; this rounds down, so tick -1 belongs to day -1 rather than
// day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

date::sys_time<Ticks> ToSys(std::int64_t ticks) {
  return date::sys_time<Ticks>{Ticks{ticks - kUnixEpochTicks}};
}

// Reads exactly `count` decimal digits at `pos`.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t count) {
  // Checked before any character is read, so callers may ask for positions past the end of the
  // text.
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool Is(std::string_view text, std::size_t pos, char c) { return pos < text.size() && text[pos] == c; }

}  // namespace

CivilTime ToCivil(std::int64_t ticks) {
  const std::int64_t days = FloorDiv(ticks, kTicksPerDay);
  // Because the day was rounded down, this lies from 0 to one tick short of a day, even for
  // negative ticks.
  std::int64_t rest = ticks - days * kTicksPerDay;
  // Day 739616 less 719162 is day 20454 since 1970, which is 2026-01-01.
  const date::year_month_day ymd{date::sys_days{date::days{days - kUnixEpochTicks / kTicksPerDay}}};
  CivilTime c;
  c.year = static_cast<int>(ymd.year());
  c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  c.hour = static_cast<int>(rest / kTicksPerHour);
  rest %= kTicksPerHour;
  c.minute = static_cast<int>(rest / kTicksPerMinute);
  rest %= kTicksPerMinute;
  c.second = static_cast<int>(rest / kTicksPerSecond);
  c.ticksOfSecond = rest % kTicksPerSecond;
  return c;
}

std::int64_t FromCivil(const CivilTime& c) {
  const date::sys_days day{date::year{c.year} / date::month{static_cast<unsigned>(c.month)} /
                           date::day{static_cast<unsigned>(c.day)}};
  const std::int64_t days = day.time_since_epoch().count() + kUnixEpochTicks / kTicksPerDay;
  // The tick constants are 64-bit, so the int fields are widened before they multiply.
  return days * kTicksPerDay + c.hour * kTicksPerHour + c.minute * kTicksPerMinute +
         c.second * kTicksPerSecond + c.ticksOfSecond;
}

std::optional<std::int64_t> ParseIso8601Utc(std::string_view text) {
  // yyyy-mm-ddThh:mm:ss
  if (text.size() < 20 || !Is(text, 4, '-') || !Is(text, 7, '-') || !Is(text, 10, 'T') ||
      !Is(text, 13, ':') || !Is(text, 16, ':')) {
    return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // Year 0 has four valid digits but lies before tick 0.
  if (*year < 1) return std::nullopt;
  const date::year_month_day ymd{date::year{*year}, date::month{static_cast<unsigned>(*month)},
                                 date::day{static_cast<unsigned>(*day)}};
  // ok() knows month lengths and leap years, so 30 February is refused here, before FromCivil,
  // which does no such check.
  if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;

  std::size_t pos = 19;
  std::int64_t fraction = 0;
  if (Is(text, pos, '.')) {
    ++pos;
    std::int64_t scale = kTicksPerSecond;
    const std::size_t first = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (pos - first == 7) return std::nullopt;  // finer than a tick
      // The first digit is worth 1,000,000 ticks and the seventh 1, so ".25" adds 2,000,000 and
      // 500,000.
      scale /= 10;
      fraction += (text[pos] - '0') * scale;
      ++pos;
    }
    // A point must be followed by at least one digit.
    if (pos == first) return std::nullopt;
  }

  std::int64_t offset = 0;  // local minus UTC
  if (Is(text, pos, 'Z')) {
    ++pos;
  } else if (Is(text, pos, '+') || Is(text, pos, '-')) {
    const bool negative = text[pos] == '-';
    const auto offHours = Digits(text, pos + 1, 2), offMinutes = Digits(text, pos + 4, 2);
    if (!offHours || !Is(text, pos + 3, ':') || !offMinutes || *offHours > 23 || *offMinutes > 59) {
      return std::nullopt;
    }
    offset = *offHours * kTicksPerHour + *offMinutes * kTicksPerMinute;
    if (negative) offset = -offset;
    // Six characters: the sign, two digits, a colon and two digits.
    pos += 6;
  } else {
    return std::nullopt;
  }
  // Anything after the zone makes the whole text invalid.
  if (pos != text.size()) return std::nullopt;

  // The offset is local minus UTC, so it is subtracted: 12:00:00+02:00 is 10:00:00Z.
  const std::int64_t ticks = FromCivil({*year, *month, *day, *hour, *minute, *second, fraction}) - offset;
  // The offset can push a valid date out of range: 0001-01-01T00:00:00+01:00 falls an hour before
  // tick 0.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return ticks;
}

std::string FormatIso8601(std::int64_t ticks) {
  const CivilTime c = ToCivil(ticks);
  std::string text =
      fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
  // Zero padding keeps each digit's place value: 5 ticks is written ".0000005".
  if (c.ticksOfSecond != 0) text += fmt::format(".{:07}", c.ticksOfSecond);
  text += 'Z';
  return text;
}

Clock::Clock() = default;

void Clock::SetUtcNow(std::int64_t ticks) {
  start_ = ticks;
  // Without this, time advanced earlier would be added to the new start.
  elapsed_ = 0;
}

bool Clock::SetZone(std::string_view ianaName) {
  // Handled without a lookup, so UTC works even where no zone database is installed.
  if (ianaName == "UTC") {
    zone_ = nullptr;
    zoneName_ = "UTC";
    return true;
  }
  const date::time_zone* zone = nullptr;
  try {
    zone = date::locate_zone(ianaName);
  } catch (const std::exception&) {
    zone = nullptr;  // unknown name, or no zone database on this machine
  }
  if (zone == nullptr) {
    log::Error(fmt::format("Unknown time zone \"{}\"; the clock keeps \"{}\"", ianaName, zoneName_));
    return false;
  }
  // Pointer and name change together and only after a successful lookup, so a failure leaves the
  // old zone whole. The zone object belongs to the date library.
  zone_ = zone;
  zoneName_ = std::string(ianaName);
  return true;
}

std::int64_t Clock::ToLocal(std::int64_t utcTicks) const {
  if (zone_ == nullptr) return utcTicks;
  // Rounding down, not towards zero, keeps an instant before 1970 in its own second, which matters
  // next to an offset change.
  const auto info = zone_->get_info(date::floor<std::chrono::seconds>(ToSys(utcTicks)));
  return utcTicks + info.offset.count() * kTicksPerSecond;
}

std::int64_t Clock::ToUniversal(std::int64_t localTicks) const {
  if (zone_ == nullptr) return localTicks;
  const date::local_time<Ticks> local{Ticks{localTicks - kUnixEpochTicks}};
  // For 02:30 in Berlin's spring gap, `first` is +1 h, giving 01:30 UTC, which ToLocal shows as
  // 03:30.
  const auto info = zone_->get_info(date::floor<std::chrono::seconds>(local));
  // `first` is the offset in force before a gap, and the earlier of the two in an overlap;
  // for an ordinary time it is the only one.
  return localTicks - info.first.offset.count() * kTicksPerSecond;
}

std::int64_t Clock::MachineUtcNow() {
  const auto now = std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
  return now.time_since_epoch().count() + kUnixEpochTicks;
}

std::string Clock::MachineZoneName() {
  try {
    // The lookup can throw as well as give null; both end at the "UTC" fallback.
    if (const date::time_zone* zone = date::current_zone()) return std::string(zone->name());
  } catch (const std::exception&) {
  }
  return "UTC";
}

Clock& WallClock() {
  // Built on the first call, so code running during static initialisation can already use it.
  static Clock clock;
  return clock;
}

namespace {
// SetUtcNow also clears the advanced time, and the "UTC" branch of SetZone cannot fail, so the
// reset is complete on any machine.
const ResetHook kResetClock{[] {
  WallClock().SetUtcNow(kHeadlessStartTicks);
  WallClock().SetZone("UTC");
}};
}  // namespace

}  // namespace eng

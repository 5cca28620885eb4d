/*
 * Converts dates between UTC ticks and the decimal text kept in the store. Writing clamps and
 * always sets the local mark, while reading rejects whatever it cannot turn into a valid instant.
 */
#include "core/DateText.h"

#include <algorithm>
#include <charconv>

#include "platform/base/Clock.h"

namespace {

constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kTicksMask = kUtcBit - 1;

bool InRange(std::int64_t ticks) { return ticks >= 0 && ticks <= DateText::kMaxTicks; }

}  // namespace

std::string DateText::ToText(std::int64_t utcTicks) {
  const auto ticks = static_cast<std::uint64_t>(std::clamp<std::int64_t>(utcTicks, 0, kMaxTicks));
  // Setting bit 63 takes 2^63 off the signed value: 638396640000000000 ticks become
  // -8584975396854775808.
  return std::to_string(static_cast<std::int64_t>(ticks | kLocalBit));
}

std::optional<std::int64_t> DateText::FromText(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  const auto bits = static_cast<std::uint64_t>(value);
  const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  // The 62-bit mask lets through values above kMaxTicks, so the range is checked before the clock
  // sees them.
  if (!InRange(ticks)) return std::nullopt;
  const eng::Clock& clock = eng::WallClock();
  std::int64_t utc = ticks;
  if ((bits & (kLocalBit | kUtcBit)) == 0) utc = clock.ToUniversal(ticks);  // a bare wall time
  // Near either end of the range the zone's offset can push a valid UTC instant's local time
  // outside it.
  if (!InRange(utc) || !InRange(clock.ToLocal(utc))) return std::nullopt;
  return utc;
}

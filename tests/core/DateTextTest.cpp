/*
 * Checks the text form of an instant: a decimal 64-bit number with the tick count in its low bits
 * and a mark for the kind of time in its top two. Instants go through ToText and back through
 * FromText under several zones, and hand-made numbers probe each mark and the ends of the
 * calendar. The zone of the shared wall clock affects reading, so a test that depends on it sets
 * it first.
 */
#include "core/DateText.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "platform/base/Clock.h"

namespace {

using DateTextTest = CleanWorld;

constexpr std::int64_t kLocalBit = std::int64_t{1} << 62;  // bit 62; bit 63 is the sign

// Dereferences the parse result unchecked, so pass only literals that parse.
std::int64_t Utc(const char* iso) { return *eng::ParseIso8601Utc(iso); }

TEST_F(DateTextTest, TheSameInstantIsTheSameTextInEveryZone) {
  for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Tokyo", "Pacific/Chatham"}) {
    ASSERT_TRUE(eng::WallClock().SetZone(zone)) << zone;
    // The sign bit plus the UTC ticks: INT64_MIN + 638396640000000000 = -8584975396854775808.
    EXPECT_EQ(DateText::ToText(Utc("2024-01-01T00:00:00Z")), "-8584975396854775808") << zone;
    EXPECT_EQ(DateText::FromText("-8584975396854775808"), Utc("2024-01-01T00:00:00Z")) << zone;
    // The first and last instants keep a day and 15 hours from the calendar's ends, more than the
    // largest offset here, Chatham's 13:45.
    for (const std::int64_t instant : {eng::kTicksPerDay, Utc("2026-03-29T01:30:00.1234567Z"),
                                       DateText::kMaxTicks - 15 * eng::kTicksPerHour})
      EXPECT_EQ(DateText::FromText(DateText::ToText(instant)), instant) << zone << " " << instant;
  }
}

TEST_F(DateTextTest, TextsThatNameNoDateCountAsMissing) {
  const std::string outOfRange = std::to_string(INT64_MIN + DateText::kMaxTicks + 1);  // local, past 9999
  const std::string utcOutOfRange = std::to_string(kLocalBit + DateText::kMaxTicks + 1);
  for (const std::string& text :
       {std::string(), std::string("abc"), std::string("12x"), std::string(" -1"), std::string("-1 "),
        std::string("+5"), std::string("1.5"), std::string("-"), std::string("9223372036854775808"),
        std::string("-9223372036854775809"), std::string("-1"), outOfRange, utcOutOfRange})
    EXPECT_EQ(DateText::FromText(text), std::nullopt) << '"' << text << '"';
}

TEST_F(DateTextTest, AnInstantWhoseLocalTimeLeavesTheCalendarCountsAsMissing) {
  // 9999-12-31T23:00Z is already the year 10000 in Tokyo; 0001-01-01T01:00Z is still year 0 in New York.
  ASSERT_TRUE(eng::WallClock().SetZone("Asia/Tokyo"));
  EXPECT_EQ(DateText::FromText(DateText::ToText(DateText::kMaxTicks - eng::kTicksPerHour)), std::nullopt);
  ASSERT_TRUE(eng::WallClock().SetZone("America/New_York"));
  EXPECT_EQ(DateText::FromText(DateText::ToText(eng::kTicksPerHour)), std::nullopt);
}

TEST_F(DateTextTest, UnmarkedTextsReadAsUtcOrAsALocalWallTime) {
  ASSERT_TRUE(eng::WallClock().SetZone("Europe/Berlin"));
  const std::int64_t noon = Utc("2026-07-01T12:00:00Z");
  // The tick count lies below bit 62, so the OR adds the mark and leaves the ticks unchanged.
  EXPECT_EQ(DateText::FromText(std::to_string(kLocalBit | noon)), noon);               // marked UTC
  EXPECT_EQ(DateText::FromText(std::to_string(noon)), noon - 2 * eng::kTicksPerHour);  // 12:00 CEST
}

}  // namespace

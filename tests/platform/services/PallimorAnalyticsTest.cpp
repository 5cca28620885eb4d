/*
 * Feeds remote records to the analytics service and checks the values it reads back, what it logs
 * on bad ones, and how a design event is recorded. Records go in through
 * Pallimor::SetRemoteRecords, and events come out in Pallimor::Calls().
 */
#include "platform/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/base/Log.h"
#include "platform/services/Pallimor.h"

namespace eng {
namespace {

using nlohmann::json;

class PallimorAnalyticsTest : public EngineTest {};

TEST_F(PallimorAnalyticsTest, RemoteValuesAreReadyFromTheFirstFrame) {
  EXPECT_FALSE(AnalyticsService::IsRemoteConfigsReady());
  Frames(1);
  EXPECT_TRUE(AnalyticsService::IsRemoteConfigsReady());
}

// A missing record or key gives the default silently; a value of the wrong type gives the default
// too, but logs an error.
TEST_F(PallimorAnalyticsTest, ValueIsTheTextUnderTheKeyOrTheDefault) {
  log::Capture log;
  EXPECT_EQ(AnalyticsService::GetRemoteConfigsValueAsString("Greeting", "none"), "none");
  Pallimor::SetRemoteRecords(json::parse(R"({"AnalyticsService": {"Greeting": "hi", "Count": 3}})"));
  EXPECT_EQ(AnalyticsService::GetRemoteConfigsValueAsString("Greeting", "none"), "hi");
  EXPECT_EQ(AnalyticsService::GetRemoteConfigsValueAsString("Missing", "none"), "none");
  EXPECT_TRUE(log.Entries().empty());

  EXPECT_EQ(AnalyticsService::GetRemoteConfigsValueAsString("Count", "none"), "none");
  EXPECT_TRUE(
      log.Contains(log::Level::Error,
                   R"(Remote record AnalyticsService: field "Count" should be a string but is number 3)"));
}

// The text must be an integer as a whole: "000" and "+0" are zero and turn the cheat off silently,
// while an empty text or a leading space is off with one warning. "99999999999" does not fit in 32
// bits and still counts as on.
TEST_F(PallimorAnalyticsTest, CheatCodeIsAnyDecimalIntegerButZero) {
  struct Case {
    json value;
    bool on;
    int warnings;
    int errors;
  };
  const Case cases[] = {
      {"0", false, 0, 0},   {"1", true, 0, 0},   {"-3", true, 0, 0},
      {"000", false, 0, 0}, {"+0", false, 0, 0}, {"99999999999", true, 0, 0},
      {"yes", false, 1, 0}, {"", false, 1, 0},   {" 1", false, 1, 0},
      {1, false, 0, 1},  // not a text: the default "0"
  };
  EXPECT_FALSE(AnalyticsService::IsCheatCode());  // no record
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    Pallimor::SetRemoteRecords({{"AnalyticsService", {{"IsCheatCode", c.value}}}});
    // A fresh capture for each case keeps the counts from adding up across the table.
    log::Capture log;
    EXPECT_EQ(AnalyticsService::IsCheatCode(), c.on);
    EXPECT_EQ(log.Count(log::Level::Warning), c.warnings);
    EXPECT_EQ(log.Count(log::Level::Error), c.errors);
  }
}

TEST_F(PallimorAnalyticsTest, DesignEventIsRecordedWithThePublisherCalls) {
  AnalyticsService::NewDesignEvent("Tutorial:Step1");
  ASSERT_EQ(Pallimor::Calls().size(), 1u);
  EXPECT_EQ(Pallimor::Calls()[0].dump(), R"({"op":"NewDesignEvent","args":{"eventName":"Tutorial:Step1"}})");
}

}  // namespace
}  // namespace eng

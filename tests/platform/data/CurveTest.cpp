#include "platform/data/Curve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/base/Log.h"

namespace eng {
namespace {

TEST(Curve, NoKeysIsZeroAndOneKeyIsConstant) {
  EXPECT_EQ(Curve().Evaluate(3.0f), 0.0f);
  const Curve one{{2.0f, 7.5f, 4.0f, -4.0f}};
  for (float t : {-100.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.5f) << t;
}

TEST(Curve, LinearHitsKeysInterpolatesAndHoldsOutside) {
  const Curve line = Curve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
  const std::pair<float, float> cases[] = {
      {1.0f, 10.0f},
      {3.0f, 20.0f},  // at the keys
      {2.0f, 15.0f},
      {1.5f, 12.5f},  // inside
      {0.0f, 10.0f},
      {-1e9f, 10.0f},  // before the first key
      {4.0f, 20.0f},
      {1e9f, 20.0f},  // after the last key
      {std::numeric_limits<float>::infinity(), 20.0f},
  };
  for (const auto& [t, v] : cases) EXPECT_FLOAT_EQ(line.Evaluate(t), v) << t;
  EXPECT_EQ(line.Evaluate(std::nanf("")), 10.0f);  // a NaN time reads the first key, not past the end
}

TEST(Curve, HermiteSegmentUsesTangentsScaledByTheSegmentWidth) {
  // p(t) = t - t^2/2 leaves (0,0) with slope 1 and reaches (2,0) with slope -1. The middle key
  // leaves with slope 3 towards (3,0), flat there: q(s) = 3(s^3 - 2s^2 + s), q(0.5) = 0.375.
  const Curve curve{{0.0f, 0.0f, 99.0f, 1.0f}, {2.0f, 0.0f, -1.0f, 3.0f}, {3.0f, 0.0f, 0.0f, 99.0f}};
  const std::pair<float, float> cases[] = {
      {0.5f, 0.375f}, {1.0f, 0.5f}, {1.5f, 0.375f}, {2.0f, 0.0f}, {2.5f, 0.375f},
  };
  for (const auto& [t, v] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(t), v) << t;
  // Flat tangents give the smooth step: 0.25 of the way is 3s^2 - 2s^3 = 0.15625.
  EXPECT_FLOAT_EQ((Curve{{0.0f, 0.0f}, {4.0f, 1.0f}}).Evaluate(1.0f), 0.15625f);
}

TEST(Curve, KeysAreSortedByTime) {
  const Curve curve{{3.0f, 30.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}};
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[0].time, 1.0f);
  EXPECT_EQ(curve.Keys()[2].time, 3.0f);
  EXPECT_EQ(curve.Evaluate(0.0f), 10.0f);
  EXPECT_EQ(curve.Evaluate(2.0f), 20.0f);
}

TEST(Curve, KeysAtTheSameTimeStepWithoutDividingByZero) {
  const Curve step{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}};
  EXPECT_EQ(step.Evaluate(0.999f), 0.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
}

TEST(Curve, AddKeyGivesSmoothTangentsToTheKeyAndItsNeighbours) {
  Curve curve;
  EXPECT_EQ(curve.AddKey(0.0f, 10.0f), 0u);
  EXPECT_EQ(curve.Keys()[0].outTangent, 0.0f);  // a lone key is flat
  curve.AddKey(2.0f, 30.0f);
  curve.AddKey(4.0f, 20.0f);
  // Ends take the slope to their neighbour; the middle key the chord between its neighbours.
  const float slopes[] = {10.0f, 2.5f, -5.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(curve.Keys()[i].inTangent, slopes[i]) << i;
    EXPECT_FLOAT_EQ(curve.Keys()[i].outTangent, slopes[i]) << i;
  }
  // Added out of order it lands in time order, and only its neighbours change.
  EXPECT_EQ(curve.AddKey(1.0f, 20.0f), 1u);
  EXPECT_FLOAT_EQ(curve.Keys()[0].outTangent, 10.0f);
  EXPECT_FLOAT_EQ(curve.Keys()[1].outTangent, 10.0f);
  EXPECT_FLOAT_EQ(curve.Keys()[2].outTangent, 0.0f);  // (20 - 20) / (4 - 1)
  EXPECT_FLOAT_EQ(curve.Keys()[3].outTangent, -5.0f);
  // A key at a time already keyed replaces its value.
  EXPECT_EQ(curve.AddKey(2.0f, 40.0f), 2u);
  EXPECT_EQ(curve.Keys().size(), 4u);
  EXPECT_EQ(curve.Evaluate(2.0f), 40.0f);
}

TEST(Curve, KeysAddedOnAStraightRunAreExactBetweenThem) {
  Curve curve;
  for (int i = 0; i < 5; ++i) curve.AddKey(static_cast<float>(i), 3.0f + 1.5f * static_cast<float>(i));
  for (float t : {0.0f, 0.5f, 1.25f, 3.9f, 4.0f}) EXPECT_FLOAT_EQ(curve.Evaluate(t), 3.0f + 1.5f * t) << t;
}

TEST(CurveJson, ReadsKeysDefaultsTangentsAndSorts) {
  const auto json = nlohmann::json::parse(R"([
    {"time": 2, "value": 1, "inTangent": -1},
    {"time": 0, "value": 0, "outTangent": 1.0}
  ])");
  log::Capture capture;
  const Curve curve = Curve::FromJson(json, "assets/curves.json: Speed");
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(curve.Keys(), (std::vector<CurveKey>{{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 1.0f, -1.0f, 0.0f}}));
}

TEST(CurveJson, BadKeysAreLoggedWithTheirPlaceAndSkipped) {
  const auto json = nlohmann::json::parse(R"([
    {"time": 0, "value": 4},
    7,
    {"time": 1},
    {"time": "1", "value": 2},
    {"time": 2, "value": 3, "outTangent": null},
    {"time": 3, "value": 8}
  ])");
  log::Capture capture;
  const Curve curve = Curve::FromJson(json, "assets/curves.json: Speed");
  EXPECT_EQ(capture.Count(log::Level::Error), 4);
  for (const char* fragment : {"curve key 1 ", "curve key 2 ", "curve key 3 ", "curve key 4 "}) {
    EXPECT_TRUE(capture.Contains(log::Level::Error, fragment)) << fragment;
  }
  for (const log::Entry& e : capture.Entries())
    EXPECT_NE(e.text.find("assets/curves.json: Speed"), std::string::npos);
  ASSERT_EQ(curve.Keys().size(), 2u);
  EXPECT_EQ(curve.Keys()[1].value, 8.0f);

  log::Capture notArray;
  EXPECT_TRUE(Curve::FromJson(nlohmann::json::object(), "assets/curves.json: Speed").Empty());
  EXPECT_TRUE(notArray.Contains(log::Level::Error, "assets/curves.json: Speed"));
}

}  // namespace
}  // namespace eng

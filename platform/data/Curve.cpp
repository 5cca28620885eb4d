/*
 * Stores a curve as keys sorted by time and evaluates it as a cubic Hermite spline, flat before
 * the first key and after the last. The constructors sort and AddKey inserts in place; the binary
 * searches in AddKey and Evaluate depend on that order. Tangents are slopes in value per unit of
 * time: given by the caller or the JSON, or worked out from the neighbours by AddKey.
 */
#include "platform/data/Curve.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "platform/base/Log.h"

namespace eng {

Curve::Curve(std::initializer_list<CurveKey> keys) : Curve(std::vector<CurveKey>(keys)) {}

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Stable, so keys with equal times keep their given order. Between other keys such a pair makes
  // a step: the curve runs up to the first and goes on from the last.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope is then 0. With one slope at both ends the
  // cubic is a straight line: Linear(0, 0, 2, 10) has slope 5 and gives 5 at time 1.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

Curve Curve::FromJson(const nlohmann::json& json, std::string_view where) {
  if (!json.is_array()) {
    log::Error(fmt::format("{}: a curve should be an array of keys but is {}", where, json.type_name()));
    return {};
  }
  std::vector<CurveKey> keys;
  keys.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const nlohmann::json& entry = json[i];
    if (!entry.is_object()) {
      log::Error(fmt::format("{}: curve key {} should be an object but is {}; key skipped", where, i,
                             entry.type_name()));
      continue;
    }
    // A required field must be present; an optional one may be missing (0). Either must be a number.
    auto number = [&](const char* name, bool required) -> std::optional<float> {
      const auto it = entry.find(name);
      if (it == entry.end()) {
        if (!required) return 0.0f;
        log::Error(fmt::format("{}: curve key {} has no \"{}\"; key skipped", where, i, name));
        return std::nullopt;
      }
      if (!it->is_number()) {
        log::Error(fmt::format("{}: curve key {} field \"{}\" should be a number but is {}; key skipped",
                               where, i, name, it->type_name()));
        return std::nullopt;
      }
      return it->get<float>();
    };
    // All four fields are read before the test below, so a key with several faults logs each of
    // them.
    const auto time = number("time", true);
    const auto value = number("value", true);
    const auto inTangent = number("inTangent", false);
    const auto outTangent = number("outTangent", false);
    if (!time || !value || !inTangent || !outTangent) continue;
    keys.push_back({*time, *value, *inTangent, *outTangent});
  }
  return Curve(std::move(keys));
}

std::size_t Curve::AddKey(float time, float value) {
  // Finds the first key not earlier than time. Inserting in front of it keeps the order; if its
  // time is equal, its value is replaced and no key is added.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), time,
                             [](const CurveKey& key, float t) { return key.time < t; });
  if (at != keys_.end() && at->time == time) {
    at->value = value;
  } else {
    at = keys_.insert(at, CurveKey{time, value, 0.0f, 0.0f});
  }
  const std::size_t index = static_cast<std::size_t>(at - keys_.begin());
  // Takes the slope between the keys on either side; an end key uses itself and its one neighbour,
  // and a lone key gets 0. For keys (0, 0), (1, 4) and (3, 6) the slopes are 4, 2 and 1.
  auto smooth = [this](std::size_t i) {
    const std::size_t lo = i > 0 ? i - 1 : i;
    const std::size_t hi = i + 1 < keys_.size() ? i + 1 : i;
    const float dt = keys_[hi].time - keys_[lo].time;
    const float slope = dt > 0.0f ? (keys_[hi].value - keys_[lo].value) / dt : 0.0f;
    keys_[i].inTangent = keys_[i].outTangent = slope;
  };
  // The neighbours' slopes depend on this key, so they are worked out again. This overwrites
  // tangents they were given earlier.
  if (index > 0) smooth(index - 1);
  smooth(index);
  if (index + 1 < keys_.size()) smooth(index + 1);
  return index;
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Both tests are negated so that a NaN time returns the first value and does not reach the
  // search.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  // The segment [left, right) holding `time`; left.time <= time < right.time, so dt > 0.
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const CurveKey& key) { return t < key.time; });
  // The two tests above mean right is neither the first key nor the end, so both keys exist.
  const CurveKey& a = *(right - 1);
  const CurveKey& b = *right;
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // The tangents are multiplied by dt because s runs from 0 to 1 over the segment. For keys (0, 0)
  // and (2, 10) with zero tangents, time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng

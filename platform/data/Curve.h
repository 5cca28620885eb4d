#pragma once
// A keyed curve: a content-authored function of one variable (time, level, distance). Between
// two keys it follows the cubic Hermite segment through their values with the left key's
// outTangent and the right key's inTangent as slopes; before the first key and after the last
// it holds that key's value. Evaluated in float, like the fields it feeds.
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key, value per unit of time
  float outTangent = 0;  // slope leaving the key

  friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class Curve {
 public:
  Curve() = default;                            // no keys: evaluates to 0
  Curve(std::initializer_list<CurveKey> keys);  // sorted by time, as below
  explicit Curve(std::vector<CurveKey> keys);   // sorted by time; keys at equal times keep their order

  // A straight line from (t0, v0) to (t1, v1), held flat outside.
  static Curve Linear(float t0, float v0, float t1, float v1);

  // [{"time":0,"value":1,"inTangent":0,"outTangent":0}, ...]; tangents default to 0. A key
  // that is not an object with number "time" and "value" (or has a non-number tangent) logs an
  // error naming `where` and is left out; a non-array gives an empty curve and an error.
  static Curve FromJson(const nlohmann::json& json, std::string_view where);

  // The value at `time`: 0 with no keys; outside the keys the nearer end key's value (a NaN time
  // reads the first key's).
  float Evaluate(float time) const;

  // Adds a key with smooth tangents and returns its index. A key already at `time` takes the new
  // value instead (so no two keys share a time). Smooth: a key's in and out tangents are both the
  // slope of the chord between its two neighbours, (v[i+1] - v[i-1]) / (t[i+1] - t[i-1]); an end
  // key takes the slope towards its one neighbour, a lone key 0. The added key and its two
  // neighbours get these tangents; the other keys keep theirs. So keys added one by one to an
  // empty curve give a curve through them that is exact on straight runs.
  std::size_t AddKey(float time, float value);

  const std::vector<CurveKey>& Keys() const { return keys_; }  // sorted by time
  bool Empty() const { return keys_.empty(); }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace eng

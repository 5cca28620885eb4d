/*
 * Turns single JSON values into the C++ types a record field may have, and words the error when a
 * value does not fit. The scalar overloads hand the value to the json_value converters, and the
 * list overloads run the same converters over each element through one shared template. A result
 * reaches the caller's variable after the whole conversion has succeeded, which is what lets a
 * field keep its default. Problem texts are sentence fragments that FieldError completes with the
 * record and field names.
 */
#include "platform/services/RemoteRecord.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/data/JsonValue.h"

namespace eng::remote_detail {
namespace {

using nlohmann::json;

using json_value::Describe;
using json_value::ToFloat;
using json_value::ToInt;
using json_value::ToString;

// A list is taken whole or not at all: "should be a list of integers but element 2 is string"
// (an integer outside 32 bits shows as its number).
template <class E, class Convert>
bool DecodeList(const json& value, std::vector<E>& out, std::string& problem, std::string_view kinds,
                Convert convert) {
  if (!value.is_array()) {
    problem = fmt::format("should be a list of {} but is {}", kinds, Describe(value));
    return false;
  }
  // Filled apart from out, so a bad element halfway through leaves the caller's list whole.
  std::vector<E> list;
  list.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Needed by the converter's signature but not passed on; the message below names the element's
    // index instead.
    std::string elementProblem;
    std::optional<E> element = convert(value[i], elementProblem);
    if (!element) {
      problem = fmt::format("should be a list of {} but element {} is {}", kinds, i, Describe(value[i]));
      return false;
    }
    list.push_back(std::move(*element));
  }
  // Replaces the default list and does not append to it. An empty JSON array is valid and gives an
  // empty list.
  out = std::move(list);
  return true;
}

}  // namespace

bool Decode(const nlohmann::json& value, bool& out, std::string& problem) {
  const std::optional<bool> v = json_value::ToBool(value, problem);
  if (v) out = *v;
  return v.has_value();
}

bool Decode(const nlohmann::json& value, int& out, std::string& problem) {
  const std::optional<int> v = ToInt(value, problem);
  if (v) out = *v;
  return v.has_value();
}

bool Decode(const nlohmann::json& value, float& out, std::string& problem) {
  const std::optional<float> v = ToFloat(value, problem);
  if (v) out = *v;
  return v.has_value();
}

bool Decode(const nlohmann::json& value, std::string& out, std::string& problem) {
  // Not const, so the text can be moved out below.
  std::optional<std::string> v = ToString(value, problem);
  if (v) out = std::move(*v);
  return v.has_value();
}

bool Decode(const nlohmann::json& value, std::vector<int>& out, std::string& problem) {
  return DecodeList<int>(value, out, problem, "integers", ToInt);
}

bool Decode(const nlohmann::json& value, std::vector<float>& out, std::string& problem) {
  return DecodeList<float>(value, out, problem, "numbers", ToFloat);
}

bool Decode(const nlohmann::json& value, std::vector<std::string>& out, std::string& problem) {
  return DecodeList<std::string>(value, out, problem, "strings", ToString);
}

void FieldError(std::string_view record, std::string_view field, std::string_view problem) {
  log::Error(fmt::format("Remote record {}: field \"{}\" {}", record, field, problem));
}

}  // namespace eng::remote_detail

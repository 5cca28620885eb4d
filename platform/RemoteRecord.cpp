/*
 * Checks a parsed JSON value against a wanted C++ type and converts it without crossing kinds, so
 * a string of digits is not taken as a number. The scalar converters return an optional and fill
 * in a problem phrase on failure; the Decode overloads wrap them, and the list overloads hand them
 * to one shared template that applies them element by element. When decoding fails the destination
 * keeps its earlier value, so a default set beforehand survives. The phrase is worded to complete
 * the sentence that FieldError logs.
 */
#include "platform/RemoteRecord.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "platform/Log.h"

namespace eng::remote_detail {
namespace {

using nlohmann::json;

// An unsigned number also counts as an integer in the library, so that case is tested first. A
// value out of range drops out of its branch to the shared message at the end: 3000000000 is above
// 2147483647 and is refused, not wrapped. A number stored as floating point, even 2.0, is refused
// too.
std::optional<int> AsInt(const json& value, std::string& problem) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
  } else if (value.is_number_integer()) {
    const auto i = value.get<std::int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
      return static_cast<int>(i);
  } else {
    problem = fmt::format("should be an integer but is {}", Describe(value));
    return std::nullopt;
  }
  problem = fmt::format("should be a 32-bit integer but is {}", Describe(value));
  return std::nullopt;
}

std::optional<float> AsFloat(const json& value, std::string& problem) {
  if (!value.is_number()) {
    problem = fmt::format("should be a number but is {}", Describe(value));
    return std::nullopt;
  }
  const auto d = value.get<double>();
  // Compared as a double before narrowing, because a value such as 1e39 has no float to convert
  // to. Integers are accepted but may round: 16777217 becomes 16777216.
  if (std::abs(d) > std::numeric_limits<float>::max()) {
    problem = fmt::format("should be a 32-bit number but is {}", Describe(value));
    return std::nullopt;
  }
  return static_cast<float>(d);
}

std::optional<std::string> AsString(const json& value, std::string& problem) {
  if (value.is_string()) return value.get<std::string>();
  problem = fmt::format("should be a string but is {}", Describe(value));
  return std::nullopt;
}

// A list is taken whole or not at all: "should be a list of integers but element 2 is string"
// (an integer outside 32 bits shows as its number).
template <class E, class Convert>
bool DecodeList(const json& value, std::vector<E>& out, std::string& problem, std::string_view kinds,
                Convert convert) {
  if (!value.is_array()) {
    problem = fmt::format("should be a list of {} but is {}", kinds, Describe(value));
    return false;
  }
  std::vector<E> list;
  list.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    std::string elementProblem;
    // The converter's own phrase is dropped, since the message below must name the list and the
    // index.
    std::optional<E> element = convert(value[i], elementProblem);
    if (!element) {
      problem = fmt::format("should be a list of {} but element {} is {}", kinds, i, Describe(value[i]));
      return false;
    }
    list.push_back(std::move(*element));
  }
  // An empty array gets here as well and empties the destination.
  out = std::move(list);
  return true;
}

}  // namespace

std::string Describe(const nlohmann::json& value) {
  // The type name is just "number" for any number, so the text is added to show why 1.5 or
  // 3000000000 was refused.
  if (value.is_number()) return fmt::format("number {}", value.dump());
  return value.type_name();
}

bool Decode(const nlohmann::json& value, bool& out, std::string& problem) {
  if (!value.is_boolean()) {
    problem = fmt::format("should be a boolean but is {}", Describe(value));
    return false;
  }
  out = value.get<bool>();
  return true;
}

bool Decode(const nlohmann::json& value, int& out, std::string& problem) {
  const std::optional<int> v = AsInt(value, problem);
  if (v) out = *v;
  return v.has_value();
}

bool Decode(const nlohmann::json& value, float& out, std::string& problem) {
  const std::optional<float> v = AsFloat(value, problem);
  if (v) out = *v;
  return v.has_value();
}

bool Decode(const nlohmann::json& value, std::string& out, std::string& problem) {
  std::optional<std::string> v = AsString(value, problem);
  if (v) out = std::move(*v);
  return v.has_value();
}

bool Decode(const nlohmann::json& value, std::vector<int>& out, std::string& problem) {
  return DecodeList<int>(value, out, problem, "integers", AsInt);
}

bool Decode(const nlohmann::json& value, std::vector<float>& out, std::string& problem) {
  return DecodeList<float>(value, out, problem, "numbers", AsFloat);
}

bool Decode(const nlohmann::json& value, std::vector<std::string>& out, std::string& problem) {
  return DecodeList<std::string>(value, out, problem, "strings", AsString);
}

void FieldError(std::string_view record, std::string_view field, std::string_view problem) {
  log::Error(fmt::format("Remote record {}: field \"{}\" {}", record, field, problem));
}

}  // namespace eng::remote_detail

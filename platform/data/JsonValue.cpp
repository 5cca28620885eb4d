/*
 * Converts a JSON value by testing its stored type first and then, for numbers, its range; a
 * refusal returns nullopt with a text built from Describe.
 */
#include "platform/data/JsonValue.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

namespace eng::json_value {

std::string Describe(const nlohmann::json& value) {
  if (value.is_number()) return fmt::format("number {}", value.dump());
  return value.type_name();
}

std::optional<int> ToInt(const nlohmann::json& value, std::string& problem) {
  // Unsigned goes first because is_number_integer is also true for unsigned values: read as int64,
  // 18446744073709551615 would wrap to -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
  } else if (value.is_number_integer()) {
    const auto i = value.get<std::int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
      return static_cast<int>(i);
  } else {
    // 2.0 ends up here too, since it is stored as a float even though it is whole.
    problem = fmt::format("should be an integer but is {}", Describe(value));
    return std::nullopt;
  }
  // Only integers out of range get here, such as 2147483648.
  problem = fmt::format("should be a 32-bit integer but is {}", Describe(value));
  return std::nullopt;
}

std::optional<float> ToFloat(const nlohmann::json& value, std::string& problem) {
  if (!value.is_number()) {
    problem = fmt::format("should be a number but is {}", Describe(value));
    return std::nullopt;
  }
  const auto d = value.get<double>();
  // Compared as a double before narrowing, because casting a value beyond float's range is
  // undefined; 1e39 is refused, while a NaN compares false and passes through.
  if (std::abs(d) > std::numeric_limits<float>::max()) {
    problem = fmt::format("should be a 32-bit number but is {}", Describe(value));
    return std::nullopt;
  }
  return static_cast<float>(d);
}

std::optional<bool> ToBool(const nlohmann::json& value, std::string& problem) {
  if (value.is_boolean()) return value.get<bool>();
  problem = fmt::format("should be a boolean but is {}", Describe(value));
  return std::nullopt;
}

std::optional<std::string> ToString(const nlohmann::json& value, std::string& problem) {
  if (value.is_string()) return value.get<std::string>();
  problem = fmt::format("should be a string but is {}", Describe(value));
  return std::nullopt;
}

}  // namespace eng::json_value

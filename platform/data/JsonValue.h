#pragma once
// Reading one JSON value as the 32-bit type a field wants, or saying what is wrong with it
// ("should be an integer but is string"). Content files and remote records share these rules.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng::json_value {

// The JSON type, with the value for numbers: "number 2.5" says more than "number" to someone
// who wrote 2.5 for a count.
std::string Describe(const nlohmann::json& value);

// Integers must be JSON integers within 32 bits; floats accept any number within float range;
// booleans and strings only their own JSON type. A value that does not fit gives nullopt and
// sets `problem` ("should be an integer but is string"); one that fits leaves it alone.
std::optional<int> ToInt(const nlohmann::json& value, std::string& problem);
std::optional<float> ToFloat(const nlohmann::json& value, std::string& problem);
std::optional<bool> ToBool(const nlohmann::json& value, std::string& problem);
std::optional<std::string> ToString(const nlohmann::json& value, std::string& problem);

}  // namespace eng::json_value

#pragma once
// The inside of the publisher stand-in, shared by its files. Not for the game: include Pallimor.h.
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::publisher_internal {

// Keeps a report or an ad in Pallimor::Calls() and traces it.
void RecordCall(std::string_view op, nlohmann::ordered_json args);

}  // namespace eng::publisher_internal

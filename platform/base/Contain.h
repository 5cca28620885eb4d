#pragma once
// Failures never stop the game: a call that throws is logged as an error and skipped, and the
// caller goes on with the next one.
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace eng {

// Logs "<where> failed: <what>" as an error.
void ReportFailure(std::string_view where, std::string_view what);

// The readable name of a type ("eng::Button", "EnemyUnit").
std::string TypeName(const std::type_info& type);

// Runs call(); if it throws, logs where() with the exception's text and returns false. where is
// called only on failure, so a guarded call costs nothing (no text, no allocation) when nothing
// throws.
template <class Where, class Call>
bool Contain(Where&& where, Call&& call) noexcept {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    try {
      ReportFailure(where(), e.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      ReportFailure(where(), "an exception that is not a std::exception");
    } catch (...) {
    }
  }
  return false;
}

}  // namespace eng

// The headless driver's script parser on any bytes: it parses or names the bad line, and what
// it accepts stays in the ranges the driver runs with.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

bool HasControl(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  app::ParseError error;
  const auto script = app::Parse(text, error);
  if (!script) {
    Require(error.line >= 1);
    Require(!HasControl(app::Printable(error.text)));
    return 0;
  }
  for (const app::Command& c : script->commands) {
    Require(c.frames >= 0 && c.frames <= 60 * static_cast<std::int64_t>(app::kMaxSeconds));
    Require(c.frames <= app::kMaxFrames);
    if (c.op == app::Op::Clock) Require(c.integer >= 0 && c.integer <= 100'000'000'000'000'000);
    if (c.op == app::Op::Press || c.op == app::Op::Move)
      Require(c.number >= 0 && c.number <= 1 && c.number2 >= 0 && c.number2 <= 1);
    if (c.op == app::Op::SetInt || c.hasValue) Require(c.integer >= INT32_MIN && c.integer <= INT32_MAX);
    Require(c.text.find('\0') == std::string_view::npos);
  }
  // The option readers share the number rules.
  if (const auto s = app::ParseNumber(text, 0, app::kMaxSeconds))
    Require(app::SecondsToFrames(*s) <= app::kMaxFrames);
  if (const auto n = app::ParseWhole(text, 0, app::kMaxFrames)) Require(*n >= 0 && *n <= app::kMaxFrames);
  app::ParseSeed(text);
  return 0;
}

#pragma once
// Numbers written into interface texts without building a string: the text keeps its buffer, so
// a counter refreshed on every kill allocates nothing once its text has held a number that long.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/ui/Text.h"

namespace screens {

// `text` becomes prefix (its first 40 bytes) followed by value in decimal; nothing when text is
// null.
inline void SetNumber(eng::ui::Text* text, std::string_view prefix, std::int64_t value) {
  if (!text) return;
  constexpr std::size_t kDigits = 24;  // every 64-bit value with its sign
  char buffer[64];
  const std::size_t head = std::min(prefix.size(), sizeof buffer - kDigits);
  std::memcpy(buffer, prefix.data(), head);
  const std::to_chars_result written = std::to_chars(buffer + head, buffer + sizeof buffer, value);
  text->text.assign(buffer, static_cast<std::size_t>(written.ptr - buffer));
}

}  // namespace screens

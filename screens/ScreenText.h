#pragma once
// Numbers written into interface texts without building a string: the text keeps its buffer, so
// a counter refreshed on every kill allocates nothing once its text has held a number that long.
#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/ui/Text.h"

namespace screens {

// `text` becomes prefix followed by value in decimal; nothing when text is null.
inline void SetNumber(eng::ui::Text* text, std::string_view prefix, std::int64_t value) {
  if (!text) return;
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;  // 24 bytes hold every 64-bit value
  text->text.assign(prefix);
  text->text.append(digits, end);
}

}  // namespace screens

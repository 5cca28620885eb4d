#pragma once
// The sound clips' lengths by name, from content: {"Win": 2.5, "Click": 0.12} (seconds).
// Audio sources take a clip's length from here when it starts; a clip not listed plays for
// 1 s and logs a warning, once per name. Emptied on every reset.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class AudioClips {
 public:
  static constexpr float kDefaultLength = 1.0f;

  static void Set(std::string name, float seconds);  // adds or replaces one, unchecked
  // Adds or replaces every entry of the object; an entry that is not a number above 0 logs an
  // error naming `where` and is left out.
  static void Load(const nlohmann::json& json, std::string_view where);
  // The same from a content file (relative to the assets folder); false when it is missing or
  // not JSON (logged).
  static bool LoadFile(std::string_view relativePath);

  static bool Has(std::string_view name);
  static float Length(std::string_view name);  // seconds; unlisted: 1 s and a warning, once per name
};

}  // namespace eng

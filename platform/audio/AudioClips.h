#pragma once
// The sound clips' lengths by name, in seconds, from the clip recipes (ClipRecipe.h) of the one
// content file kFile, headless too. Audio sources take a clip's length from here when it starts;
// a clip not listed plays for 1 s and logs a warning, once per name. Emptied on every reset.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class AudioClips {
 public:
  static constexpr float kDefaultLength = 1.0f;
  static constexpr const char* kFile = "audio/sounds.json";  // relative to the assets folder

  static void Set(std::string name, float seconds);  // adds or replaces one, unchecked
  // Adds or replaces the length of every recipe of the object (ReadClipRecipes: a recipe without
  // a sound length logs an error naming `where` and the clip and is left out).
  static void Load(const nlohmann::json& json, std::string_view where);
  // The same from a content file (relative to the assets folder); false when it is missing or
  // not JSON (logged).
  static bool LoadFile(std::string_view relativePath);

  static bool Has(std::string_view name);
  static float Length(std::string_view name);  // seconds; unlisted: 1 s and a warning, once per name
};

}  // namespace eng

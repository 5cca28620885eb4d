/*
 * Keeps a process-wide table of clip lengths, filled by Set directly or by Load from recipes, of
 * which only the name and length are kept. Length reads it and remembers which unknown names it
 * has already reported.
 */
#include "platform/audio/AudioClips.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "platform/audio/ClipRecipe.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/data/Content.h"

namespace eng {
namespace {

struct Table {
  std::map<std::string, float, std::less<>> lengths;
  std::set<std::string, std::less<>> warned;  // unknown names already reported
};

Table& T() {
  static Table t;
  return t;
}

// Clears the reported names along with the lengths, so an unknown clip is warned about again after
// a reset.
ResetHook g_reset{[] { T() = Table{}; }};

}  // namespace

void AudioClips::Set(std::string name, float seconds) { T().lengths[std::move(name)] = seconds; }

void AudioClips::Load(const nlohmann::json& json, std::string_view where) {
  for (ClipRecipe& recipe : ReadClipRecipes(json, where)) Set(std::move(recipe.name), recipe.length);
}

bool AudioClips::LoadFile(std::string_view relativePath) {
  const auto json = content::LoadJson(relativePath);
  if (!json) return false;
  Load(*json, relativePath);
  return true;
}

bool AudioClips::Has(std::string_view name) { return T().lengths.find(name) != T().lengths.end(); }

float AudioClips::Length(std::string_view name) {
  Table& t = T();
  if (const auto it = t.lengths.find(name); it != t.lengths.end()) return it->second;
  // insert gives true only for a name not yet in the set, which limits the warning to the first
  // request.
  if (t.warned.insert(std::string(name)).second)
    log::Warning(fmt::format("Audio clip '{}' has no length in the clip table; it plays for {} s", name,
                             kDefaultLength));
  return kDefaultLength;
}

}  // namespace eng

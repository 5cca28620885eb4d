// The content readers on any bytes: parse, then read the value as every kind of content file
// the engine reads (curves, animator controllers, baked clips, feedback sets, clip recipes,
// synthesised too at a low rate to stay quick) and through the field reader. Faults are logged,
// never thrown or crashed on.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/BakedClipPlayer.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipRecipe.h"
#include "platform/audio/FeedbackPlayer.h"
#include "platform/audio/Synthesizer.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/data/Curve.h"

namespace {

// Every reader call on one field name.
void ReadField(const eng::content::Reader& r, std::string_view key) {
  r.Has(key);
  r.Int(key, 0);
  r.Float(key, 0.0f);
  r.Bool(key, false);
  r.String(key, "");
  r.List<int>(key);
  r.List<float>(key);
  r.List<bool>(key);
  r.List<std::string>(key);
  for (const eng::content::Reader& element : r.Objects(key)) element.Int("a", 0);
  r.Object(key).String("a", "");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto json = eng::content::ParseJson(text, "fuzz.json");
  if (!json) return 0;
  const eng::Curve curve = eng::Curve::FromJson(*json, "fuzz.json");
  for (const float t : {-std::numeric_limits<float>::infinity(), -1.0f, 0.0f, 0.5f, 1.0f, 1e30f,
                        std::numeric_limits<float>::quiet_NaN()})
    curve.Evaluate(t);
  eng::AnimatorController::FromJson(*json, "fuzz.json");
  eng::BakedClipPlayer::ClipsFromJson(*json, "fuzz.json");
  eng::FeedbackPlayer::SetsFromJson(*json, "fuzz.json");
  eng::AudioClips::Load(*json, "fuzz.json");
  for (const eng::ClipRecipe& recipe : eng::ReadClipRecipes(*json, "fuzz.json")) eng::Synthesize(recipe, 200);
  const eng::content::Reader root(*json, "fuzz.json");
  if (json->is_object())
    for (const auto& [key, value] : json->items()) ReadField(root, key);
  ReadField(root, "missing");
  return 0;
}

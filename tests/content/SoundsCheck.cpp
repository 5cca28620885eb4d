// The rules of the sound content: what the recipe reader reports, a recipe for every clip the
// game's objects can play, and a recipe that makes a sound.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ContentCheck.h"
#include "content/Hud.h"
#include "content/Turret.h"
#include "core/AudioManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipRecipe.h"
#include "platform/audio/FeedbackPlayer.h"
#include "platform/audio/Synthesizer.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/scene/World.h"

namespace contentcheck {

namespace fs = std::filesystem;

namespace {

// The clips that the flow controller's sound players (built as the game builds them, then
// dropped before any of their hooks runs) can play.
std::set<std::string> GameClips() {
  std::set<std::string> clips;
  const eng::log::Capture quiet;  // building the battle's pieces is not what is checked here
  const eng::World::BuildMark mark = eng::World::BeginBuild();
  eng::GameObject* flow = eng::World::Create("GameManager");
  content::BuildHud(*flow);
  content::BuildTurret(*flow);
  for (const AudioManager* audio : flow->GetComponents<AudioManager>())
    for (const Sounds& s : audio->sounds) clips.insert(s.clip);
  for (const eng::FeedbackPlayer* player : flow->GetComponents<eng::FeedbackPlayer>())
    for (const eng::FeedbackSet& set : player->sets) clips.insert(set.clips.begin(), set.clips.end());
  eng::World::AbortBuild(mark);
  return clips;
}

}  // namespace

std::vector<std::string> CheckSounds(const fs::path& assets) {
  constexpr float kAudible = 0.01f;  // peak of the quietest clip worth playing
  constexpr int kRate = 16000;       // enough to tell sound from silence, and quick
  std::vector<std::string> problems;
  std::vector<eng::ClipRecipe> recipes;
  {
    const eng::log::Capture log;
    if (const auto json = eng::content::LoadJson((assets / eng::AudioClips::kFile).string()))
      recipes = eng::ReadClipRecipes(*json, eng::AudioClips::kFile);
    for (const eng::log::Entry& line : log.Entries())
      if (line.level != eng::log::Level::Info) problems.push_back(line.text);
  }
  std::set<std::string> named;
  for (const eng::ClipRecipe& recipe : recipes) {
    named.insert(recipe.name);
    const std::vector<float> samples = eng::Synthesize(recipe, kRate);
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    if (peak < kAudible)
      problems.push_back(fmt::format("{}: clip \"{}\" is silent (its loudest sample is {})",
                                     eng::AudioClips::kFile, recipe.name, peak));
  }
  for (const std::string& clip : GameClips())
    if (!named.contains(clip))
      problems.push_back(
          fmt::format("{}: no recipe for the clip \"{}\" that the game plays", eng::AudioClips::kFile, clip));
  return problems;
}

}  // namespace contentcheck

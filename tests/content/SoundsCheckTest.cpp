/*
 * Runs the sound check twice: on the game's own recipe file, which must yield no problem, and on
 * an altered copy in the scratch folder, which must yield an exact list.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ContentCheck.h"
#include "TempAssets.h"
#include "platform/audio/AudioClips.h"
#include "platform/data/Content.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using SoundsCheckTest = TempAssetsTest;

TEST_F(SoundsCheckTest, TheGamesSoundsHaveARecipeForEveryClipItPlays) {
  const fs::path assets = eng::content::AssetsDir();
  ASSERT_TRUE(fs::exists(assets / eng::AudioClips::kFile));
  const std::vector<std::string> problems = contentcheck::CheckSounds(assets);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(SoundsCheckTest, AMissingBadOrSilentRecipeIsNamed) {
  // The game's own file with one clip taken out, one broken and one silenced.
  json sounds = *eng::content::LoadJson(eng::AudioClips::kFile);
  sounds.erase("Win");
  // A recipe that is left out no longer counts as named, so Click is reported twice: as broken and
  // as missing.
  sounds["Click"]["length"] = -1;
  sounds["Purchase"]["layers"][0]["wave"] = "hum";
  sounds["Purchase"]["layers"].erase(1);
  // The first erase moves the next layer down to index 1, so the same index removes another one.
  // Only the layer with the bad wave remains, and without it Purchase is silent.
  sounds["Purchase"]["layers"].erase(1);
  Write(eng::AudioClips::kFile, sounds);
  const std::vector<std::string> problems = contentcheck::CheckSounds(dir_);
  // Reader messages come first, then silent clips, then missing ones in the sorted order of a set.
  const std::vector<std::string> expected = {
      R"(audio/sounds.json: clip "Click": length should be from 0 to 30 but is -1; left out)",
      R"(audio/sounds.json: clip "Purchase": layers[0].wave should be one of sine, square, triangle, saw, noise but is "hum"; layer left out)",
      R"(audio/sounds.json: clip "Purchase" is silent (its loudest sample is 0))",
      R"(audio/sounds.json: no recipe for the clip "Click" that the game plays)",
      R"(audio/sounds.json: no recipe for the clip "Win" that the game plays)",
  };
  EXPECT_EQ(problems, expected) << Lines(problems);
}

}  // namespace

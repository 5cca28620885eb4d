// The window as CI sees it: the game starts under the virtual display, the autoplay player plays
// ten seconds of a battle, and the pictures taken as the battle starts (once the camera has
// come down from the map) and mid-battle show a scene.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "scenarios/Driver.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  std::uint32_t At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
    return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
  // The share of the pixels that the most common colour takes.
  double TopShare() const {
    std::map<std::uint32_t, int> counts;
    int top = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) top = std::max(top, ++counts[At(x, y)]);
    return static_cast<double>(top) / (static_cast<double>(width) * height);
  }
};

Picture Load(const std::filesystem::path& path) {
  Picture p;
  int n = 0;
  unsigned char* pixels = stbi_load(path.string().c_str(), &p.width, &p.height, &n, 3);
  if (!pixels) return p;
  p.rgb.assign(pixels, pixels + static_cast<std::size_t>(p.width) * p.height * 3);
  stbi_image_free(pixels);
  return p;
}

TEST(WindowSmoke, AutoplayPlaysTenSecondsOfABattleOnScreen) {
  if (const char* why = VirtualDisplay::Unavailable()) GTEST_SKIP() << why;
  Driver driver;
  const std::filesystem::path dir = driver.SaveDir().parent_path();
  // A retry of the first level: no card offer dims the picture.
  const std::string script =
      driver.WriteFile("smoke.txt", "set LevelAttemp0 1\nwait 1.5\nshot " + (dir / "start.png").string() +
                                        "\nwait 10\nshot " + (dir / "mid.png").string() + "\ndump\nquit\n");
  const std::string trace = (dir / "trace.jsonl").string();
  const Outcome run =
      driver.Run("--save '" + driver.SaveDir().string() + "' --script '" + script + "' --trace '" + trace +
                 "' --autoplay --fixed-step --window-size 216x468 >/dev/null");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  const Picture start = Load(dir / "start.png");
  const Picture mid = Load(dir / "mid.png");
  ASSERT_EQ(start.width, 216);
  ASSERT_EQ(start.height, 468);
  ASSERT_EQ(mid.width, 216);
  // Neither is one flat colour: sky, ground, path and castle at least.
  EXPECT_LT(start.TopShare(), 0.6);
  EXPECT_LT(mid.TopShare(), 0.6);
  // Ten seconds later the battle has moved on: units walked, arrows flew.
  int changed = 0;
  for (int y = 0; y < mid.height; ++y)
    for (int x = 0; x < mid.width; ++x) changed += start.At(x, y) != mid.At(x, y);
  EXPECT_GT(changed, 200) << "the pictures barely differ";

  // The battle was under way: the first wave is out and the castle stands.
  std::ifstream in(trace);
  std::string line;
  std::string state;
  while (std::getline(in, line))
    if (line.find("\"k\":\"state\"") != std::string::npos) state = line;
  ASSERT_FALSE(state.empty());
  const auto record = nlohmann::json::parse(state);
  EXPECT_TRUE(record["flags"]["IsGameStart"].get<bool>()) << state;
  EXPECT_GE(record["wave"]["current"].get<int>(), 1) << state;

  // The HUD is drawn over the scene: at the start the level bar (560 x 44 canvas units, 90 below
  // the top, centred; nothing filled yet) shows its panel colour, 0.08 0.1 0.16 at alpha 0.75,
  // over the sky (0.62 0.78 0.92). The canvas is 1080 units on 216 pixels: 5 units a pixel.
  const std::uint32_t bar = start.At(540 / 5, 90 / 5);
  const int expected[3] = {55, 69, 90};
  const int got[3] = {static_cast<int>(bar >> 16), static_cast<int>((bar >> 8) & 0xff),
                      static_cast<int>(bar & 0xff)};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 4) << "channel " << c << " of the level bar";
}

}  // namespace

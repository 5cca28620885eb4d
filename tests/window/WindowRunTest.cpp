// The window's front end as a person starts it: the castle binary under the virtual display.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>

#include "VirtualDisplay.h"
#include "scenarios/Driver.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
};

Picture Load(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
  if (pixels) stbi_image_free(pixels);
  return p;
}

TEST(WindowRun, WithNoDisplayItSaysSoAndExits6) {
  Driver driver;
  // Run as a child of `env`, so that the variables are unset for it alone.
  const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") +
                          CASTLE_BINARY + "' --save '" + driver.SaveDir().string() + "' --frames 1 2>&1";
  FILE* out = popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, out)) text += buffer;
  const int status = pclose(out);
  EXPECT_EQ(WEXITSTATUS(status), 6) << text;
  EXPECT_NE(text.find("castle: no display to open a window on"), std::string::npos) << text;
}

TEST(WindowRun, ShotsAndTheLastFrameArePictures) {
  if (const char* why = VirtualDisplay::Unavailable()) GTEST_SKIP() << why;
  Driver driver;
  const std::filesystem::path dir = driver.SaveDir().parent_path();
  const std::string script =
      driver.WriteFile("script.txt", "frames 5\nshot " + (dir / "mid.png").string() + "\nframes 5\n");
  const Outcome run = driver.Run("--save '" + driver.SaveDir().string() + "' --script '" + script +
                                 "' --fixed-step --window-size 200x390 --frames 12" + " --screenshot '" +
                                 (dir / "last.png").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // 200 x 390 points: 180 x 390 of picture, bands of 10 either side.
  for (const char* name : {"mid.png", "last.png"}) {
    const Picture p = Load((dir / name).string());
    EXPECT_EQ(p.width, 180) << name;
    EXPECT_EQ(p.height, 390) << name;
  }
}

TEST(WindowRun, HeadlessTheShotIsSkippedWithAWarningAndWindowOptionsAreRefused) {
  Driver driver;
  const Outcome run = driver.Play("frames 2\nshot x.png\nframes 1\n");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  bool warned = false;
  for (const auto& r : run.Of("log"))
    warned |=
        r.value("text", "").find("shot x.png: the headless driver draws no picture") != std::string::npos;
  EXPECT_TRUE(warned) << run.trace;
  EXPECT_EQ(driver.Play("", "--stats").exitCode, 2);
}

}  // namespace

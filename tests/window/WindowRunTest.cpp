// The window's front end as a person starts it: the castle binary under the virtual display.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Runs a shell command, returning what it printed; its exit status goes to `status`.
std::string Output(const std::string& cmd, int& status) {
  std::string text;
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) return text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, out)) text += buffer;
  status = pclose(out);
  return text;
}

TEST(WindowRun, WithNoDisplayItSaysSoAndExits6) {
  Driver driver;
  // Run as a child of `env`, so that the variables are unset for it alone.
  const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") +
                          CASTLE_BINARY + "' --save '" + driver.SaveDir().string() + "' --frames 1 2>&1";
  int status = -1;
  const std::string text = Output(cmd, status);
  EXPECT_EQ(WEXITSTATUS(status), 6) << text;
  EXPECT_NE(text.find("castle: no display to open a window on"), std::string::npos) << text;
}

TEST(WindowRun, AnOpenGLBelow33SaysSoAndExits6) {
  if (const char* why = VirtualDisplay::Unavailable()) GTEST_SKIP() << why;
  Driver driver;
  // Mesa's software renderer, told to offer no more than 3.2.
  const std::string cmd = std::string("env MESA_GL_VERSION_OVERRIDE=3.2 '") + CASTLE_BINARY + "' --save '" +
                          driver.SaveDir().string() + "' --frames 1 --window-size 180x390 2>&1";
  int status = -1;
  const std::string text = Output(cmd, status);
  EXPECT_EQ(WEXITSTATUS(status), 6) << text;
  EXPECT_NE(text.find("OpenGL 3.3"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(driver.SaveDir())) << "no window, no game: the save is untouched";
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
  // A run that ends before the frame of its screenshot says so and fails.
  const std::string early = driver.WriteFile("early.txt", "frames 3\nquit\n");
  const Outcome short_ = driver.Run("--save '" + driver.SaveDir().string() + "' --script '" + early +
                                    "' --fixed-step --window-size 200x390 --frames 12 --screenshot '" +
                                    (dir / "never.png").string() + "'");
  EXPECT_EQ(short_.exitCode, 5);
  EXPECT_NE(short_.stderrText.find("The run ended before frame 12; no screenshot"), std::string::npos)
      << short_.stderrText;
  EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
  // 200 x 390 points: 180 x 390 of picture, bands of 10 either side.
  for (const char* name : {"mid.png", "last.png"}) {
    const Picture p = Load((dir / name).string());
    EXPECT_EQ(p.width, 180) << name;
    EXPECT_EQ(p.height, 390) << name;
  }
}

TEST(WindowRun, ClosingTheWindowQuitsAndFlushesTheStore) {
  if (const char* why = VirtualDisplay::Unavailable()) GTEST_SKIP() << why;
  Driver driver;
  const std::filesystem::path dir = driver.SaveDir().parent_path();
  const std::string trace = (dir / "trace.jsonl").string();
  const std::string log = (dir / "stderr.txt").string();
  // SDL turns SIGTERM into the window's close request, as a window manager's close button does.
  // The window is closed once the battle has begun ("Step 1", logged on stderr, which is not
  // buffered, some forty frames in), or after a minute whatever it did.
  const std::string cmd = std::string("'") + CASTLE_BINARY + "' --save '" + driver.SaveDir().string() +
                          "' --trace '" + trace + "' --window-size 180x390 --seed 3 2>'" + log +
                          "' & pid=$!; for i in $(seq 600); do grep -q 'Step 1' '" + log +
                          "' && break; sleep 0.1; done; kill -TERM $pid; wait $pid";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(trace);
  std::vector<nlohmann::json> records;
  for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
  ASSERT_FALSE(records.empty());
  // The run's last word is the store's flush at the quit notification.
  EXPECT_EQ(records.back().value("k", ""), "store") << records.back().dump();
  EXPECT_EQ(records.back().value("op", ""), "flush") << records.back().dump();
  EXPECT_GT(records.back().value("f", 0), 10);  // it ran a while first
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

// castle: the game. `castle` opens the desktop window; `castle --headless ...` runs the
// headless driver.
#include <iostream>
#include <random>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/Headless.h"
#include "app/Script.h"
#include "app/TopLevel.h"
#include "app/Window.h"
#include "platform/base/Clock.h"

namespace {

// Reads the command line in one pass, then checks the values and builds the options for one of the
// two drivers, whose exit status it returns. The checks up to the save folder serve both;
// --headless leaves before the window's own values are read. The first bad value ends the run with
// kExitBadInput.
int Main(int argc, char** argv) {
  CLI::App cli{"castle: a castle-defence game"};
  bool headless = false;
  bool autoplay = false;
  // Read as an int by the parser itself, unlike the text values below: a word such as "two"
  // already fails in parse, and only the lower bound is left to check.
  std::optional<int> levels;
  std::optional<std::string> remote;
  // Numbers are taken as text and read here, so a value out of range is refused, not wrapped.
  std::optional<std::string> seed;
  std::optional<std::string> interstitialFrames;
  std::optional<std::string> maxSeconds;
  std::string saveDir;
  app::HeadlessOptions options;
  app::WindowRunOptions window;
  std::optional<std::string> frames;
  std::optional<std::string> windowSize;
  std::optional<std::string> crowd;

  cli.add_flag("--headless", headless,
               "run without a window: frames as fast as they go, script in, trace out");
  cli.add_option("--save", saveDir, "folder of the saved progress");
  cli.add_option("--remote", remote, "remote records as JSON");
  cli.add_option("--seed", seed, "starting random seed, 0 to 18446744073709551615");
  cli.add_option("--clock", options.clock, "starting wall clock, ISO-8601 UTC");
  cli.add_option("--zone", options.zone, "IANA time zone of local time");
  cli.add_option("--script", options.script, "scenario script, - for standard input");
  cli.add_option("--trace", options.trace, "JSON Lines trace, - for standard output");
  cli.add_option("--interstitial-frames", interstitialFrames, "frames an interstitial lasts, 0 to 60000000");
  cli.add_flag("--autoplay", autoplay, "the built-in player plays");
  cli.add_option("--levels", levels, "stop after N levels have ended");
  cli.add_option("--start-scene", options.startScene,
                 "start in this scene instead of the game's (test scenes)");
  cli.add_option("--max-seconds", maxSeconds, "stop after S simulated seconds, 0 to 1000000");

  // The window's own options.
  cli.add_option("--screenshot", window.screenshot,
                 "window: write a PNG of the picture after --frames N frames");
  cli.add_option("--frames", frames, "window: end the run after N frames, 1 to 60000000");
  cli.add_flag("--stats", window.stats, "window: print the frame time, simulation and drawing");
  cli.add_flag("--fixed-step", window.fixedStep, "window: every frame is 1/60 s, drawn as fast as it goes");
  cli.add_flag("--fullscreen", window.fullscreen, "window: start fullscreen (F11 toggles)");
  cli.add_option("--crowd", crowd,
                 "window: N units walk in the first battle, for the frame time (1 to 5000)");
  cli.add_option("--window-size", windowSize, "window: size WxH in points, e.g. 360x780");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error text. Its code is 0 for --help, which ends the run as a
    // success; the library's other codes all become kExitBadInput.
    const int code = cli.exit(e);
    return code == 0 ? 0 : app::kExitBadInput;
  }

  auto bad = [](const char* option, const char* range, const std::string& value) {
    std::cerr << "castle: " << option << " must be " << range << ", not " << app::Printable(value) << '\n';
    return app::kExitBadInput;
  };
  if (seed) {
    const auto n = app::ParseSeed(*seed);
    if (!n) return bad("--seed", "a whole number from 0 to 18446744073709551615", *seed);
    options.seed = *n;
  }
  if (interstitialFrames) {
    const auto n = app::ParseWhole(*interstitialFrames, 0, app::kMaxFrames);
    if (!n)
      return bad("--interstitial-frames", "a whole number of frames from 0 to 60000000", *interstitialFrames);
    // The range check comes first, so the narrowing cast can't lose anything: 60000000 fits an
    // int.
    options.interstitialFrames = static_cast<int>(*n);
  }
  if (maxSeconds) {
    const auto s = app::ParseNumber(*maxSeconds, 0, app::kMaxSeconds);
    if (!s) return bad("--max-seconds", "a number of seconds from 0 to 1000000", *maxSeconds);
    options.maxSeconds = *s;
  }
  if (remote) options.remote = *remote;
  if (levels) {
    if (*levels < 1) return bad("--levels", "a whole number of levels from 1", std::to_string(*levels));
    options.levels = *levels;
  }
  options.autoplay = autoplay;

  // An empty --save counts as none given and falls back to the default folder.
  options.saveDir = saveDir.empty() ? app::DefaultSaveDir() : std::filesystem::path(saveDir);

  if (headless) {
    // Asks whether the option was given, not what it holds, so "--headless --frames abc" is
    // refused as a window option before the value is looked at.
    for (const char* name : {"--screenshot", "--frames", "--stats", "--fixed-step", "--fullscreen",
                             "--window-size", "--crowd"}) {
      if (cli.count(name) > 0) {
        std::cerr << "castle: " << name << " is an option of the window, not of --headless\n";
        return app::kExitBadInput;
      }
    }
    // Leaves before the machine's clock, zone and a random seed are filled in below: what wasn't
    // given keeps the defaults of HeadlessOptions.
    return app::RunHeadless(options);
  }

  if (frames) {
    const auto n = app::ParseWhole(*frames, 1, app::kMaxFrames);
    if (!n) return bad("--frames", "a whole number of frames from 1 to 60000000", *frames);
    window.frames = static_cast<int>(*n);
  }
  // 0 frames here means --frames wasn't given, since the check above refuses a typed 0; this test
  // has to stay after it.
  if (!window.screenshot.empty() && window.frames == 0) {
    std::cerr << "castle: --screenshot needs --frames N, the frame to take it after\n";
    return app::kExitBadInput;
  }
  if (crowd) {
    const auto n = app::ParseWhole(*crowd, 1, 5000);
    if (!n) return bad("--crowd", "a whole number of units from 1 to 5000", *crowd);
    window.crowd = static_cast<int>(*n);
  }
  if (windowSize) {
    int w = 0;
    int h = 0;
    char x = 0;
    std::istringstream in(*windowSize);
    // For "360x780" w is 360, x the letter and h 780, and reading h runs into the end of the text.
    // "360x780px" stops short of the end and is refused, as is "360*780" for its separator.
    if (!(in >> w >> x >> h) || x != 'x' || !in.eof() || w < 1 || h < 1 || w > 16384 || h > 16384)
      return bad("--window-size", "WIDTHxHEIGHT in points, 1 to 16384 each", *windowSize);
    window.width = w;
    window.height = h;
  }
  // The window plays on the machine's clock and zone and a fresh seed, unless told otherwise.
  if (cli.count("--clock") == 0) options.clock = eng::FormatIso8601(eng::Clock::MachineUtcNow());
  if (cli.count("--zone") == 0) options.zone = eng::Clock::MachineZoneName();
  if (!seed) {
    std::random_device device;
    // Two 32-bit draws make the 64-bit seed, one for each half. The cast must come before the
    // shift: shifting a 32-bit value by 32 is undefined.
    options.seed = (static_cast<std::uint64_t>(device()) << 32) | device();
  }
  // Copied last, once the clock, zone and seed are settled; a change to options after this line
  // wouldn't reach the window.
  window.run = options;
  return app::RunWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  // The run guards its own world (app/TopLevel.h); this catches what fails before or after it,
  // when there is no world to quit.
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "castle: failed: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "castle: failed\n";
  }
  // Reached only from the two handlers; a normal return has already passed on Main's status.
  return app::kExitFailed;
}

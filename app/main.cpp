// castle: the game. `castle --headless ...` runs the headless driver; the desktop window is
// the default front end once it exists.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Headless.h"
#include "app/Script.h"
#include "app/TopLevel.h"

namespace {

int Main(int argc, char** argv) {
  CLI::App cli{"castle: a castle-defence game"};
  bool headless = false;
  bool autoplay = false;
  std::optional<int> levels;
  std::optional<std::string> remote;
  // Numbers are taken as text and read here, so a value out of range is refused, not wrapped.
  std::optional<std::string> seed;
  std::optional<std::string> interstitialFrames;
  std::optional<std::string> maxSeconds;
  std::string saveDir;
  app::HeadlessOptions options;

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

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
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

  if (!headless) {
    std::cerr << "castle: the desktop window is not built yet; run castle --headless\n";
    return app::kExitBadInput;
  }
  options.saveDir = saveDir.empty() ? app::DefaultSaveDir() : std::filesystem::path(saveDir);
  return app::RunHeadless(options);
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
  return app::kExitFailed;
}

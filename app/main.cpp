// castle: the game. `castle --headless ...` runs the headless driver; the desktop window is
// the default front end once it exists.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Headless.h"

int main(int argc, char** argv) {
  CLI::App cli{"castle: a castle-defence game"};
  bool headless = false;
  bool autoplay = false;
  std::optional<int> levels;
  std::optional<std::string> remote;
  std::optional<int> interstitialFrames;
  std::string saveDir;
  app::HeadlessOptions options;
  double maxSeconds = -1;

  cli.add_flag("--headless", headless,
               "run without a window: frames as fast as they go, script in, trace out");
  cli.add_option("--save", saveDir, "folder of the saved progress");
  cli.add_option("--remote", remote, "remote records as JSON");
  cli.add_option("--seed", options.seed, "starting random seed");
  cli.add_option("--clock", options.clock, "starting wall clock, ISO-8601 UTC");
  cli.add_option("--zone", options.zone, "IANA time zone of local time");
  cli.add_option("--script", options.script, "scenario script, - for standard input");
  cli.add_option("--trace", options.trace, "JSON Lines trace, - for standard output");
  cli.add_option("--interstitial-frames", interstitialFrames, "frames an interstitial lasts");
  cli.add_flag("--autoplay", autoplay, "the built-in player plays");
  cli.add_option("--levels", levels, "stop after N levels have ended");
  cli.add_option("--start-scene", options.startScene,
                 "start in this scene instead of the game's (test scenes)");
  cli.add_option("--max-seconds", maxSeconds, "stop after S simulated seconds")
      ->check(CLI::NonNegativeNumber);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e);
    return code == 0 ? 0 : app::kExitBadInput;
  }

  // Options whose subsystems are not built yet are refused rather than ignored.
  auto refuse = [](const char* option, const char* what) {
    std::cerr << "castle: " << option << " is not available yet: " << what << " is not built\n";
    return app::kExitBadInput;
  };
  if (autoplay) return refuse("--autoplay", "the autoplay player");
  if (levels) return refuse("--levels", "the autoplay player and level flow");
  if (interstitialFrames && *interstitialFrames < 0) {
    std::cerr << "castle: --interstitial-frames must be 0 or more\n";
    return app::kExitBadInput;
  }
  if (remote) options.remote = *remote;
  if (interstitialFrames) options.interstitialFrames = *interstitialFrames;

  if (!headless) {
    std::cerr << "castle: the desktop window is not built yet; run castle --headless\n";
    return app::kExitBadInput;
  }
  options.saveDir = saveDir.empty() ? app::DefaultSaveDir() : std::filesystem::path(saveDir);
  if (maxSeconds >= 0) options.maxSeconds = maxSeconds;
  return app::RunHeadless(options);
}

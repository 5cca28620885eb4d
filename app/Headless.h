#pragma once
// The headless driver: no window, no audio device; frames as fast as they run, a scenario
// script in, a JSON Lines trace out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct HeadlessOptions {
  std::filesystem::path saveDir;
  std::uint64_t seed = 1;
  std::string clock = "2026-01-01T12:00:00Z";
  std::string zone = "UTC";
  std::string script;  // file path, "-" for standard input, empty for none
  std::string trace;   // file path, "-" for standard output, empty for none
  std::optional<double> maxSeconds;
  std::string remote;          // remote records file, empty for none
  int interstitialFrames = 0;  // frames an interstitial lasts before its completion
  std::string startScene;      // empty: the game's start-up scene; else a test scene by name
  bool autoplay = false;       // the built-in player plays
  int levels = 0;              // stop once this many levels have ended; 0 for no limit
};

// kExitFailed (5), a run that an error ended, is in app/TopLevel.h.
enum ExitCode { kExitOk = 0, kExitBadInput = 2, kExitTimedOut = 3, kExitTraceFailed = 4 };

int RunHeadless(const HeadlessOptions& options);

std::filesystem::path DefaultSaveDir();

}  // namespace app

#pragma once
// What the two front ends share: the options of a run, the script (its commands run one at a
// time between frames), the trace sink, the autoplay player, the level watch and the run's caps
// (--levels, --max-seconds). The headless driver and the window are thin loops over Step().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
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
enum ExitCode {
  kExitOk = 0,
  kExitBadInput = 2,
  kExitTimedOut = 3,
  kExitTraceFailed = 4,
  kExitNoWindow = 6,  // the window could not open: no display, or OpenGL below 3.3
};

class Session {
 public:
  // What one Step did.
  enum class StepResult {
    Frame,  // one frame ran
    Shot,   // a `shot FILE` command wants the picture as it stands (shotPath()); no frame ran
    Over,   // the run is over; no frame ran
  };

  explicit Session(const RunOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Before the world: reads and parses the whole script, checks the clock and opens the trace.
  // False, with the message printed, when one is bad; status() then holds the exit code.
  bool Prepare();
  // Inside the run's guard: resets the world and sets it up (trace sink, zone, scenes, clock,
  // seed, remote records, interstitials, store). False, with the message printed, when an
  // option names what does not exist; status() holds the exit code.
  bool Start();
  // Runs the script's commands that act between frames, then one frame of realUnits of real
  // time (1/60,000 s each), unless a cap, a quit, a failure or the script's end stops the run.
  StepResult Step(std::int64_t realUnits);
  // Raises the application-quit notification (unless a bad command line ended the run).
  void Finish();
  // After the guard: flushes and detaches the trace and closes the store; returns the run's exit
  // status from the guard's.
  int End(int guardStatus);

  int status() const { return status_; }
  const std::string& shotPath() const { return shotPath_; }

  // The window takes `shot FILE` itself; headless, the command logs a warning and is skipped.
  bool canShoot = false;
  // After the script: true keeps running frames until a cap (the window: until it is closed);
  // false follows the headless rule (the end of the script is a quit unless --autoplay, or
  // --max-seconds with no script).
  bool playOnAfterScript = false;

 private:
  struct State;
  bool RunFrame(std::int64_t realUnits);
  RunOptions options_;
  std::unique_ptr<State> s_;
  int status_ = 0;
  std::string shotPath_;
};

std::filesystem::path DefaultSaveDir();

}  // namespace app

#pragma once
// The desktop front end's loop: the same game as the headless driver, in a window, on the
// machine's real clock at 60 frames per second.
#include <string>

#include "app/Session.h"

namespace app {

struct WindowRunOptions {
  RunOptions run;
  std::string screenshot;  // --screenshot FILE: written after `frames` frames, then the run ends
  int frames = 0;          // --frames N: the run ends after N frames (0: no limit)
  bool stats = false;      // --stats: prints the frame time, split into simulation and drawing
  bool fixedStep = false;  // --fixed-step: every frame is 1/60 s of real time, drawn unpaced
  bool fullscreen = false;
  int crowd = 0;  // --crowd N: the load test of app/Crowd.h; --stats then counts its frames only
  int width = 0;  // --window-size WxH, window points; 0 fits the display
  int height = 0;
};

// Opens the window and runs the game in it until it is closed, the script quits or a cap is
// reached. Returns the exit status: kExitNoWindow (6) when no window can open (no display, or
// OpenGL below 3.3), with the reason on standard error; the others as the headless driver's.
int RunWindow(const WindowRunOptions& options);

}  // namespace app

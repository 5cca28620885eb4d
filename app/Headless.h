#pragma once
// The headless driver: no window, no audio device; frames as fast as they run, a scenario
// script in, a JSON Lines trace out.
#include "app/Session.h"

namespace app {

using HeadlessOptions = RunOptions;

// Runs the script (and the autoplay player) over frames of 1/60 s; returns the exit status.
int RunHeadless(const HeadlessOptions& options);

}  // namespace app

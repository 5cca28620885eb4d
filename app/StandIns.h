#pragma once
// The calls that stand in for the screens not built yet: what a person would tap on the level map
// (the tester overlay offers it as a button), and the autoplay player's calls after a win and
// after a loss, which the real win and lose screens now offer to a person. Each is traced as
// {"k":KIND,"call":NAME} before it is made.
namespace app {

enum class StandIn {
  NextLevel,  // the autoplay player's, after a win: "OnNextClick"
  Retry,  // the autoplay player's, after a loss: "ReturnToLevelmap" in the level-map mode, else "OnRestart"
  LaunchFromMap,  // on the level map, once the battle scene is gone: "LoadLevel"
};

// The call the step would make now, or nullptr when what it calls is not there.
const char* StandInCall(StandIn step);

// Whether a person could take the step now: its screen would be showing (the battle won, the
// battle lost, the map up with no battle loaded) and StandInCall has a call.
bool StandInOffered(StandIn step);

// Traces and makes the step's call; false (nothing traced) when StandInCall has none.
bool TakeStandIn(StandIn step, const char* traceKind);

}  // namespace app

#pragma once
// The calls that stand in for the screens not built yet: what a person would tap after a win,
// after a loss and on the level map. The autoplay player makes them on the events that show those
// screens; the tester overlay offers them as buttons. Each is traced as {"k":KIND,"call":NAME}
// before it is made.
namespace app {

enum class StandIn {
  NextLevel,      // after a win: "OnNextClick"
  Retry,          // after a loss: "ReturnToLevelmap" in the level-map mode, else "OnRestart"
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

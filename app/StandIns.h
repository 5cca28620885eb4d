#pragma once
// The call that stands in for the home screen, not built yet: what a person would tap on the
// level map to enter the next battle. The autoplay player makes it when the map shows; the tester
// overlay offers it as a button. It is traced as {"k":KIND,"call":NAME} before it is made.
namespace app {

enum class StandIn {
  LaunchFromMap,  // on the level map, once the battle scene is gone: "LoadLevel"
};

// The call the step would make now, or nullptr when what it calls is not there.
const char* StandInCall(StandIn step);

// Whether a person could take the step now: the map up in the level-map mode with no battle
// loaded.
bool StandInOffered(StandIn step);

// Traces and makes the step's call; false (nothing traced) when StandInCall has none.
bool TakeStandIn(StandIn step, const char* traceKind);

}  // namespace app

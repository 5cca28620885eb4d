#pragma once
// The authored scenes of the game, registered with the engine by name.

namespace content {

inline constexpr const char* kStartupScene = "Startup";

// Registers every scene and template; safe to call more than once.
void RegisterAll();

}  // namespace content

#pragma once
// Small scenes that exercise the engine through the headless driver (`--start-scene NAME`).
// They are not part of the game's flow.

namespace content {

inline constexpr const char* kWidgetBenchScene = "WidgetBench";

void RegisterTestScenes();

}  // namespace content

#pragma once
// The tester overlay's game-side entries: the current level, and the level-change request the
// battle's flow controller answers by jumping to that level.
#include "core/Event.h"

class InGameEditor {
 public:
  InGameEditor() = delete;

  // Raised with the level number to jump to.
  static Event<int> OnLevelChangeRequested;

  // Adds the "Level" entry: it reads the level number and a write requests that level.
  static void RegisterEntries();
};

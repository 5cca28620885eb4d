#pragma once
// Engine-internal: the scene services' entry points that only the frame loop
// (platform/engine/Engine.cpp) calls, in the order its header documents. The game folders never
// include this header.
#include <cstdint>

#include "platform/scene/SceneManager.h"
#include "platform/scene/Sequence.h"
#include "platform/scene/World.h"

namespace eng {

struct World::Phases {
  static void RunStarts();        // Start of what was enabled before this phase
  static void RunUpdates();       // Update of the started, enabled components, creation order
  static void RunLateUpdates();   // LateUpdate, likewise
  static void RunFixedUpdates();  // FixedUpdate, likewise; once per fixed step
  static void RunDestruction();   // destroy hooks of what was destroyed, then its memory
  static void NotifyQuit();       // OnApplicationQuit of every live component, creation order
  static void Reset();            // destroys everything at once, hooks included
};

struct SceneManager::Phases {
  static void ProcessDue();  // due loads and unloads in request order, then their creation hooks
  static void Reset();       // no scene but the untitled one; nothing queued
};

struct Sequences::Phases {
  static void ResumeTimed();       // frame, game-time, real-time and condition waits that are due
  static void ResumeEndOfFrame();  // end-of-frame waits
  static void Compact();           // forgets ended sequences, reusing their slots
  static void Clear();             // cancels everything (world reset)
};

}  // namespace eng

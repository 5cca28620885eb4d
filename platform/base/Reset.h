#pragma once
// Static state of the game (hubs, flags, remote slots, singleton caches) registers here how to
// return to its start state, so every test and every run begins from a clean world.
#include <functional>

namespace eng {

// Registers a reset; runs in registration order on ResetStatics(). Safe during static init.
void OnReset(std::function<void()> reset);

// Returns every registered static to its start state.
void ResetStatics();

// Registers a reset from a namespace-scope or class-static initialiser:
//   static eng::ResetHook hook{[] { flag = false; }};
struct ResetHook {
  explicit ResetHook(std::function<void()> reset) { OnReset(std::move(reset)); }
};

}  // namespace eng

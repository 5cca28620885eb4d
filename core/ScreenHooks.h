#pragma once
// The call core makes into the screens library, which sits above it: the screen creator fills
// it as it wakes and empties it when it goes, so an empty hook means no creator and the call is
// skipped. A world reset empties it.
#include <functional>

class ScreenHooks {
 public:
  ScreenHooks() = delete;

  // Start-up, step 3 of RemoteConfigLoader::Init: builds every screen of the mode.
  static std::function<void()> InstantiateAllScreens;
};

#pragma once
// The front ends' last guard: what the game's own containment lets through ends the run the
// way a quit would, so the player's progress is kept. The headless driver wraps its run in it,
// and the desktop window wraps its loop in the same one.
#include <string>
#include <string_view>

#include "platform/base/Contain.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"

namespace app {

// The exit status of a run that an error ended.
inline constexpr int kExitFailed = 5;

// Returns run()'s status. If run() throws, logs "<where> failed: <what>" as an error, raises the
// application-quit notification (unless it was raised already), flushes the store and returns
// kExitFailed; a failure inside those steps is logged the same way and the next step still runs.
template <class Run>
int GuardTopLevel(std::string_view where, Run&& run) noexcept {
  int status = kExitFailed;
  if (eng::Contain([where] { return std::string(where); }, [&] { status = run(); })) return status;
  // The quit notification ends with a flush; the store is flushed again only when the
  // notification had already been raised or broke off.
  const bool quitNow = !eng::Engine::IsQuitting();
  const bool flushed =
      quitNow && eng::Contain([] { return std::string("Application quit"); }, [] { eng::Engine::Quit(); });
  if (!flushed) eng::Contain([] { return std::string("Store flush"); }, [] { eng::Store().Save(); });
  return kExitFailed;
}

}  // namespace app

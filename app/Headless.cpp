#include "app/Headless.h"

#include "app/TopLevel.h"
#include "platform/base/Time.h"
#include "platform/base/Trace.h"
#include "platform/engine/Engine.h"

namespace app {

int RunHeadless(const HeadlessOptions& options) {
  // Whatever way the run ends, the world is torn down here and not by exit-time destructors.
  struct WorldTeardown {
    ~WorldTeardown() {
      eng::trace::SetSink(nullptr);
      eng::Engine::Reset();
    }
  } teardown;
  Session session(options);
  if (!session.Prepare()) return session.status();
  // Whatever escapes the run ends it as a quit would, with the error logged (and so traced).
  const int status = GuardTopLevel("Headless run", [&]() -> int {
    if (!session.Start()) return session.status();
    while (session.Step(eng::Time::kHeadlessRealUnitsPerFrame) != Session::StepResult::Over) {
    }
    session.Finish();
    return session.status();
  });
  return session.End(status);
}

}  // namespace app

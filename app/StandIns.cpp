/*
 * Works out from the live level map controller and the loaded scenes which call can replace a
 * player's tap, then traces and makes it. StandInOffered and TakeStandIn both ask StandInCall
 * first, and a null from it stops them.
 */
#include "app/StandIns.h"

#include "core/LevelMapController.h"
#include "core/RemoteConfigLoader.h"
#include "platform/base/Trace.h"
#include "platform/scene/SceneManager.h"

namespace app {
namespace {

bool BattleSceneGone() { return eng::SceneManager::GetSceneByName("GamePlay") == nullptr; }

}  // namespace

const char* StandInCall(StandIn step) {
  switch (step) {
    case StandIn::LaunchFromMap:
      return LevelMapController::Instance() && BattleSceneGone() ? "LoadLevel" : nullptr;
  }
  return nullptr;
}

bool StandInOffered(StandIn step) {
  // Narrower than StandInCall: outside the level-map mode TakeStandIn can still make the call.
  return StandInCall(step) && step == StandIn::LaunchFromMap && RemoteConfigLoader::IsLevelMapMode();
}

bool TakeStandIn(StandIn step, const char* traceKind) {
  const char* call = StandInCall(step);
  // A non-null name also means the controller exists, which the LoadLevel call below relies on.
  if (!call) return false;
  if (eng::trace::Enabled()) {
    auto r = eng::trace::Begin(traceKind);
    r["call"] = call;
    eng::trace::Write(r);
  }
  switch (step) {
    case StandIn::LaunchFromMap:
      LevelMapController::Instance()->LoadLevel();
      break;
  }
  return true;
}

}  // namespace app

#include "app/StandIns.h"

#include "core/GameManager.h"
#include "core/LevelMapController.h"
#include "core/RemoteConfigLoader.h"
#include "platform/base/Trace.h"
#include "platform/scene/SceneManager.h"

namespace app {
namespace {

bool BattleSceneGone() { return eng::SceneManager::GetSceneByName("GamePlay") == nullptr; }

LevelMapController* MapInLevelMapMode() {
  LevelMapController* map = LevelMapController::Instance();
  return map && RemoteConfigLoader::IsLevelMapMode() ? map : nullptr;
}

}  // namespace

const char* StandInCall(StandIn step) {
  switch (step) {
    case StandIn::NextLevel:
      return GameManager::Instance() ? "OnNextClick" : nullptr;
    case StandIn::Retry:
      if (MapInLevelMapMode()) return "ReturnToLevelmap";
      return GameManager::Instance() ? "OnRestart" : nullptr;
    case StandIn::LaunchFromMap:
      return LevelMapController::Instance() && BattleSceneGone() ? "LoadLevel" : nullptr;
  }
  return nullptr;
}

bool StandInOffered(StandIn step) {
  if (!StandInCall(step)) return false;
  // The battle's flags outlive its scene: a win or a loss counts only while its battle is there.
  switch (step) {
    case StandIn::NextLevel:
      return GameManager::Instance() && GameManager::IsGameWin;
    case StandIn::Retry:
      return GameManager::Instance() && GameManager::IsGameOver && !GameManager::IsGameWin;
    case StandIn::LaunchFromMap:
      return RemoteConfigLoader::IsLevelMapMode();
  }
  return false;
}

bool TakeStandIn(StandIn step, const char* traceKind) {
  const char* call = StandInCall(step);
  if (!call) return false;
  if (eng::trace::Enabled()) {
    auto r = eng::trace::Begin(traceKind);
    r["call"] = call;
    eng::trace::Write(r);
  }
  switch (step) {
    case StandIn::NextLevel:
      GameManager::Instance()->OnNextClick();
      break;
    case StandIn::Retry:
      if (LevelMapController* map = MapInLevelMapMode())
        map->ReturnToLevelmap();
      else
        GameManager::Instance()->OnRestart();
      break;
    case StandIn::LaunchFromMap:
      LevelMapController::Instance()->LoadLevel();
      break;
  }
  return true;
}

}  // namespace app

#include "core/LevelMapController.h"

#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/Loading.h"
#include "core/UIEvents.h"
#include "core/UsefulExtensions.h"
#include "platform/render/RenderSettings.h"

namespace {
void ShowLoading(bool shown) {
  if (Loading* loading = Loading::Instance()) shown ? loading->Show() : loading->Hide();
}
}  // namespace

void LevelMapController::Start() { StartCoroutine(StartSequence()); }

eng::Sequence LevelMapController::StartSequence() {
  if (DataManager::OnboardingShown()) {
    ShowLoading(false);
    co_await UsefulExtensions::WaitSeconds(0.5f);
    UIEvents::ShowMainMenu();
  } else {
    // The very first run goes straight into the first battle.
    co_await UsefulExtensions::WaitSeconds(0.5f);
    LoadLevel();  // runs to its first wait, so the scenery load below is pending when it goes on
  }
  GameVisualsAsync = eng::SceneManager::LoadSceneAsync("GameVisuals", eng::LoadSceneMode::Additive);
  GameVisualsAsync->SetAllowSceneActivation(false);
}

void LevelMapController::LoadLevel() { StartCoroutine(LoadLevelSequence()); }

eng::Sequence LevelMapController::LoadLevelSequence() {
  ShowLoading(true);
  co_await UsefulExtensions::WaitSeconds(0.2f);
  if (eng::GameObject* camera = _mapCamera.Get()) camera->SetActive(false);
  UIEvents::ShowGameUI();
  SetMapObjectsActive(false);
  const bool pending = GameVisualsAsync && !GameVisualsAsync->isDone();
  if (pending) GameVisualsAsync->SetAllowSceneActivation(true);
  // Plain loads: the battle and, when needed, its scenery become live on the next frame.
  eng::SceneManager::LoadScene("GamePlay", eng::LoadSceneMode::Additive);
  if (!pending) {
    if (eng::Scene* visuals = eng::SceneManager::GetSceneByName("GameVisuals")) {
      for (eng::GameObject* root : visuals->GetRootGameObjects()) root->SetActive(true);
    } else {
      eng::SceneManager::LoadScene("GameVisuals", eng::LoadSceneMode::Additive);
    }
  }
  GameVisualsAsync.reset();
  ShowLoading(false);
}

void LevelMapController::ReturnToLevelmap() { StartCoroutine(ReturnSequence()); }

eng::Sequence LevelMapController::ReturnSequence() {
  ShowLoading(true);
  SetMapObjectsActive(false);
  if (eng::GameObject* camera = _mapCamera.Get()) camera->SetActive(true);
  GameVisuals = eng::SceneManager::GetSceneByName("GameVisuals");
  if (GameVisuals)  // the scenery stays loaded, hidden until the next battle
    for (eng::GameObject* root : GameVisuals->GetRootGameObjects()) root->SetActive(false);
  GamePlay = eng::SceneManager::GetSceneByName("GamePlay");
  if (GamePlay) eng::SceneManager::UnloadSceneAsync("GamePlay");
  SetMapObjectsActive(true);
  co_await UsefulExtensions::WaitSeconds(0.1f);
  eng::RenderSettings::fog = true;
  eng::RenderSettings::fogMode = eng::FogMode::Linear;
  eng::RenderSettings::fogStartDistance = 125.0f;
  eng::RenderSettings::fogEndDistance = 225.0f;
  ShowLoading(false);
  // The map view answers with its level-up, which shows the main menu (and so prepares the next
  // level's first wave) once the arrow has moved or the area transition has played.
  GameEvents::ReturnToMap();
}

void LevelMapController::SetMapObjectsActive(bool active) {
  for (const auto& object : _LevelMapObjects)
    if (eng::GameObject* go = object.Get()) go->SetActive(active);
}

/*
 * Carries the player from a lost game to one way out. Show fills the texts and offers either the
 * restart at once or a revive with the restart held back. RVClicked and ReturnToLevelMap both
 * check and set acted_, which Show clears, so a showing accepts one of them. The revive goes
 * straight to the game manager, while leaving may first wait for an interstitial.
 */
#include "screens/LoseScreen.h"

#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/LevelMapController.h"
#include "core/Loading.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "core/UsefulExtensions.h"
#include "levels/LevelPatternGenerator.h"
#include "platform/services/Pallimor.h"
#include "screens/ScreenText.h"

namespace {
void SetShown(const eng::Handle<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* go = object.Get()) go->SetActive(shown);
}

// The way on after a loss; it looks everything up when it runs, which may be after an
// interstitial.
void LeaveAfterLoss() {
  if (Loading* loading = Loading::Instance()) loading->Show();
  LevelMapController* map = LevelMapController::Instance();
  if (RemoteConfigLoader::IsRevampMode() && map) {
    map->ReturnToLevelmap();
  } else if (GameManager* gm = GameManager::Instance()) {
    // Outside the revamp mode, and in the upgradable-cards mode, which has no map.
    gm->OnRestart();
  }
}
}  // namespace

void LoseScreen::Awake() {
  GameEvents::OnGameLost.Subscribe(this, &LoseScreen::Show);
  UIEvents::OnGameUIShow.Subscribe(this, &LoseScreen::Hide);
  UIEvents::OnMainMenuShow.Subscribe(this, &LoseScreen::Hide);
  Hide();
}

void LoseScreen::OnDestroy() {
  GameEvents::OnGameLost.Unsubscribe(this, &LoseScreen::Show);
  UIEvents::OnGameUIShow.Unsubscribe(this, &LoseScreen::Hide);
  UIEvents::OnMainMenuShow.Unsubscribe(this, &LoseScreen::Hide);
}

bool LoseScreen::ReviveOffered() {
  const LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  const GameManager* gm = GameManager::Instance();
  return RemoteConfigLoader::IsWaveLevelMode() && generator && generator->HasRemainingWaves() &&
         DataManager::CanDisplayRV() && gm && gm->CanUseDragon;
}

void LoseScreen::Show() {
  acted_ = false;
  BaseScreen::Show();
  screens::SetNumber(_progressText.Get(), "", DataManager::CurrentLevel());
  const UIManager* ui = UIManager::Instance();
  screens::SetNumber(_coinsText.Get(), "", ui ? ui->CurrentCoins : 0);
  if (ReviveOffered()) {
    // ReviveOffered has just found the manager present, so there is no null test here. The offer
    // is used up by being shown, not by being taken, so ReviveOffered must be asked before this
    // line: afterwards it answers false.
    GameManager::Instance()->CanUseDragon = false;
    SetShown(_RestartButton, false);
    SetShown(_RVButton, true);
    StartCoroutine(RevealRestart(), true);
  } else {
    SetShown(_RestartButton, true);
    SetShown(_RVButton, false);
  }
}

eng::Sequence LoseScreen::RevealRestart() {
  co_await UsefulExtensions::WaitSeconds(kRestartDelaySeconds);
  SetShown(_RestartButton, true);
}

void LoseScreen::RVClicked() {
  if (acted_) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Set only once the manager is known to exist, so a tap that could do nothing does not block the
  // way back.
  acted_ = true;
  gm->RVUsed();
}

void LoseScreen::ReturnToLevelMap() {
  // The loading overlay takes touches only once faded in: a second tap would leave twice.
  if (acted_) return;
  // Set before the interstitial is requested, so further taps are ignored while it is pending.
  acted_ = true;
  if (DataManager::CanDisplayFS()) {
    // The callback captures nothing, so it does not depend on this screen still existing when it
    // runs.
    eng::Pallimor::ShowInterstitial([] { LeaveAfterLoss(); }, false, "Game_Lost");
  } else {
    LeaveAfterLoss();
  }
}

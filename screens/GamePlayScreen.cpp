#include "screens/GamePlayScreen.h"

#include "core/BattleHooks.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/LevelMapController.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "core/UsefulExtensions.h"
#include "platform/base/Time.h"
#include "platform/services/Pallimor.h"

namespace {
void SetShown(const eng::Handle<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

void GamePlayScreen::Awake() {
  UIEvents::OnMainMenuShow.Subscribe(this, &GamePlayScreen::Hide);
  GameEvents::OnGameWin.Subscribe(this, &GamePlayScreen::Hide);
  GameEvents::OnGameLost.Subscribe(this, &GamePlayScreen::Hide);
  UIEvents::OnGameUIShow.Subscribe(this, &GamePlayScreen::Show);
  GameEvents::OnGameStarted.Subscribe(this, &GamePlayScreen::ShowPauseButton);
  GameEvents::InGameMessage.Subscribe(this, &GamePlayScreen::ShowEnemiesComing);
}

void GamePlayScreen::Start() { Hide(); }

void GamePlayScreen::OnDestroy() {
  UIEvents::OnMainMenuShow.Unsubscribe(this, &GamePlayScreen::Hide);
  GameEvents::OnGameWin.Unsubscribe(this, &GamePlayScreen::Hide);
  GameEvents::OnGameLost.Unsubscribe(this, &GamePlayScreen::Hide);
  UIEvents::OnGameUIShow.Unsubscribe(this, &GamePlayScreen::Show);
  GameEvents::OnGameStarted.Unsubscribe(this, &GamePlayScreen::ShowPauseButton);
  GameEvents::InGameMessage.Unsubscribe(this, &GamePlayScreen::ShowEnemiesComing);
}

void GamePlayScreen::Show() {
  if (BattleHooks::IsOnBoarding()) return;
  restarting_ = false;
  SetShown(_PauseButton, false);
  SetShown(_PauseScreen, false);
  banner_.Stop();
  SetShown(_EnemiesComing, false);
  BaseScreen::Show();
}

void GamePlayScreen::Hide() {
  eng::Time::SetTimeScale(1.0f);
  BaseScreen::Hide();
}

void GamePlayScreen::PauseClicked(bool paused) {
  eng::Time::SetTimeScale(paused ? 0.0f : 1.0f);
  SetShown(_PauseScreen, paused);
}

void GamePlayScreen::ShowPauseButton() { SetShown(_PauseButton, true); }
void GamePlayScreen::ShowCurrency() { SetShown(_CurrencyArea, true); }
void GamePlayScreen::HideCurrency() { SetShown(_CurrencyArea, false); }

void GamePlayScreen::ShowEnemiesComing(const std::string& message) {
  banner_.Stop();
  // Hidden and shown again, so its entry motion plays afresh.
  SetShown(_EnemiesComing, false);
  SetShown(_EnemiesComing, true);
  if (eng::ui::Text* text = _messageText.Get()) text->text = message;
  // Owned but not stopped by a hide: the banner of a hidden screen still goes on time.
  banner_ = StartCoroutine(BannerSequence());
}

eng::Sequence GamePlayScreen::BannerSequence() {
  co_await UsefulExtensions::WaitSeconds(kBannerSeconds);
  SetShown(_EnemiesComing, false);
}

void GamePlayScreen::RestartLevel() {
  // A second tap before the reload would restart twice.
  if (restarting_) return;
  restarting_ = true;
  // A restart from the pause overlay must not wait on stopped game time.
  eng::Time::SetTimeScale(1.0f);
  if (DataManager::CanDisplayFS()) {
    const eng::Handle<GamePlayScreen> self = this;
    eng::Pallimor::ShowInterstitial(
        [self] {
          if (GamePlayScreen* screen = self.Get()) screen->Restart();
        },
        false, "Restart_Level");
  } else {
    Restart();
  }
}

void GamePlayScreen::Restart() {
  GameManager* gm = GameManager::Instance();
  LevelMapController* map = LevelMapController::Instance();
  if (RemoteConfigLoader::IsRevampMode() && map) {
    if (gm) gm->GameLostTrack();
    map->ReturnToLevelmap();
    return;
  }
  // Outside the revamp mode, and in the upgradable-cards mode, which has no map to return to.
  if (gm) gm->OnRestart();
}

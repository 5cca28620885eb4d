#include "core/GameManager.h"

#include <string>

#include "core/AudioManager.h"
#include "core/BattleHooks.h"
#include "core/CoinMath.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/InGameEditor.h"
#include "core/LevelHooks.h"
#include "core/LevelMapController.h"
#include "core/Loading.h"
#include "core/RemoteConfigLoader.h"
#include "core/ThemeDecoration.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "core/UsefulExtensions.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Time.h"
#include "platform/data/KeyValueStore.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Pallimor.h"

namespace {

eng::Handle<GameManager> g_instance;

eng::ResetHook g_reset{[] {
  g_instance.Reset();
  GameManager::IsGameStart = GameManager::IsGameWin = GameManager::IsGameOver = false;
}};

// Levels are reloaded in place in these modes; the level-map mode goes back to the map.
bool ReloadsInPlace() {
  return RemoteConfigLoader::IsWaveLevelMode() || RemoteConfigLoader::IsUpgradableCardsMode();
}

const char* const kLevelChangedKey = "LevelChanged";

}  // namespace

GameManager* GameManager::Instance() { return g_instance.Get(); }

const std::vector<std::string>& GameManager::SoldierUpgradeKeys() {
  static const std::vector<std::string> keys = {"ArcherUpgradeLevel",    "ArcherUpgradeLevelUnlocked",
                                                "SwordManUpgradeLevel",  "SwordManUpgradeLevelUnlocked",
                                                "SpearmanUpgradeLevel",  "SpearmanUpgradeLevelUnlocked",
                                                "ShieldManUpgradeLevel", "ShieldManUpgradeLevelUnlocked",
                                                "HeroManUpgradeLevel",   "HeroManUpgradeLevelUnlocked"};
  return keys;
}

void GameManager::Awake() {
  g_instance = this;
  IsGameStart = IsGameWin = IsGameOver = false;
  InGameEditor::OnLevelChangeRequested.Subscribe(
      this, [this](int value) { LevelChanged(value); }, kLevelChangedKey);
  // The start report counts from 1: the saved level (0 when none) plus one. Level sums clamp
  // to the 32-bit range, as coins do, so a saved level at the top stays there.
  eng::Pallimor::OnGameStarted(
      std::to_string(CoinMath::ClampedSum(eng::Store().GetInt("CompleteLevel", 0), 1)));
}

void GameManager::Start() {
  eng::Application::targetFrameRate = 60;
  am = gameObject()->GetComponent<AudioManager>();
  if (ThemeDecoration* three = ThemeDecoration::Find(3)) {
    three->Recheck();
  } else if (ThemeDecoration* four = ThemeDecoration::Find(4)) {
    four->Recheck();
  }
  eng::KeyValueStore& store = eng::Store();
  if (store.GetInt("HeightPix", 0) == 0) {
    store.SetInt("HeightPix", eng::Screen::height());
    store.SetInt("WidthPix", eng::Screen::width());
    store.Save();
  }
  HeightPix = store.GetInt("HeightPix", 0);
  WidthPix = store.GetInt("WidthPix", 0);
  // Render at 80 % of the first run's screen: 1080 x 2340 renders at 864 x 1872.
  eng::Screen::SetResolution(static_cast<int>(static_cast<float>(WidthPix) / 1.25f),
                             static_cast<int>(static_cast<float>(HeightPix) / 1.25f), true);
}

void GameManager::OnDestroy() { InGameEditor::OnLevelChangeRequested.Unsubscribe(this, kLevelChangedKey); }

// ---- a level's start ------------------------------------------------------------------------

void GameManager::OnGameStart() {
  if (IsGameStart) return;
  IsGameStart = true;
  BattleHooks::StartWeapon();
  StartCoroutine(StartLoadArmy());
  // An onboarding level's waves are released by the onboarding itself.
  if (BattleHooks::WaveIsOnBoarding()) return;
  GameEvents::GameStarted();
  GameEvents::ShowInGameMessage("敌人来了  ");
  if (LevelHooks::StartNextWave) LevelHooks::StartNextWave();  // the first wave
}

// The level-start banner and the turn-around warning.
eng::Sequence GameManager::StartLoadArmy() {
  if (UIManager* ui = UIManager::Instance()) {
    if (ShouldShowTextOnLevelStart) ui->ShowHighlightedText("Boss is Coming", 5.0f, HighlightedType::Red);
    ui->StartCoroutine(ui->ShowWarning());
  }
  co_await eng::WaitFrames{1};
}

// ---- a level's end --------------------------------------------------------------------------

void GameManager::OnGameWin() { StartCoroutine(WinSequence()); }

eng::Sequence GameManager::WinSequence() {
  if (IsGameWin || IsGameOver) co_return;
  GameWonTrack();
  IsGameWin = true;
  co_await UsefulExtensions::WaitSeconds(0.5f);
  auto won = [] {
    GameEvents::GameWon();
    if (GameManager* gm = Instance())
      if (AudioManager* sounds = gm->am.Get()) sounds->Play("Win");
  };
  // With interstitials allowed, the win is announced only from the interstitial's completion.
  if (DataManager::CanDisplayFS()) {
    eng::Pallimor::ShowInterstitial(won, false, "Game_Won");
  } else {
    won();
  }
}

void GameManager::OnGameOver() { StartCoroutine(LoseSequence()); }

eng::Sequence GameManager::LoseSequence() {
  if (IsGameWin || IsGameOver) co_return;
  DataManager::SetLevelAttempts(CoinMath::ClampedSum(DataManager::LevelAttempts(), 1));
  IsGameOver = true;
  // The report needs nothing of this controller, so it is sent even when the battle is gone by
  // the time the mystery reward closes.
  auto lose = [] {
    SendLevelFinished(false);
    GameEvents::GameLost();
  };
  const int level = DataManager::CurrentLevel();
  if (RemoteConfigLoader::IsWaveLevelMode() && (level == 0 || level == 1)) {
    UIEvents::ShowOnMysteryLoot(lose);  // the loss is reported when the mystery reward closes
    co_return;
  }
  co_await UsefulExtensions::WaitSeconds(1.0f);
  lose();
}

void GameManager::RVUsed() {
  // The revive dragon's flight wipes out the wave in play. Until the dragon exists the wave is
  // cleared at once, as a flight skipped would: the units that took the castle stand in its court
  // and strike no more, so without it the battle would never go on.
  if (LevelHooks::ClearWave) LevelHooks::ClearWave();
  BattleHooks::ResetCastle();
  IsGameOver = false;
  UIEvents::ShowGameUI();
  GameEvents::GameStarted();
}

void GameManager::GameWonTrack() { SendLevelFinished(true); }
void GameManager::GameLostTrack() { SendLevelFinished(false); }

void GameManager::SendLevelFinished(bool levelComplete) {
  // The upgrade shop's indices (0 while no shop exists: nothing bought).
  eng::EventProperties properties = {{"CurrentCoins", std::to_string(DataManager::Coins())},
                                     {"FireRate", std::to_string(BattleHooks::UpgradeIndex(2))},
                                     {"Damage", std::to_string(BattleHooks::UpgradeIndex(1))},
                                     {"Health", std::to_string(BattleHooks::UpgradeIndex(0))}};
  const std::optional<int> wave = LevelHooks::CurrentWave ? LevelHooks::CurrentWave() : std::nullopt;
  if (wave) properties.emplace_back("CurrentWave", std::to_string(*wave));
  eng::Pallimor::OnGameFinished(levelComplete, 0, std::to_string(DataManager::CurrentLevel()), properties);
}

// ---- restart and next level -----------------------------------------------------------------

void GameManager::OnRestart() {
  eng::log::Info("Level Restart");
  // A restart pressed while paused would wait for ever on game time below.
  eng::Time::SetTimeScale(1.0f);
  if (Loading* loading = Loading::Instance()) loading->Show();
  // A level whose end was already reported is not reported again.
  if (!IsGameOver && !IsGameWin) GameLostTrack();
  eng::Sequences::StartFree(RestartSequence());
}

eng::Sequence GameManager::RestartSequence() {
  co_await eng::WaitGameSeconds{1.0f};
  co_await LoadScene();
}

eng::Sequence GameManager::LoadScene() {
  if (!ReloadsInPlace()) {
    // The level-map mode replaces the whole content: the map and the battle come back fresh.
    eng::Scene* active = eng::SceneManager::GetActiveScene();
    if (active) eng::SceneManager::LoadScene(active->name());
    co_return;
  }
  if (Loading* loading = Loading::Instance()) loading->Show();
  co_await eng::WaitFrames{1};
  eng::SceneManager::UnloadSceneAsync("GamePlay");
  co_await eng::WaitUntil{[] { return eng::SceneManager::GetSceneByName("GamePlay") == nullptr; }};
  auto load = eng::SceneManager::LoadSceneAsync("GamePlay", eng::LoadSceneMode::Additive);
  co_await eng::WaitUntil{[&load] { return load->isDone(); }};
  if (Loading* loading = Loading::Instance()) loading->Hide();
  UIEvents::ShowMainMenu();
}

void GameManager::OnNextClick() {
  if (isNextClicked) return;
  isNextClicked = true;
  eng::Sequences::StartFree(NextLevelSequence());
}

eng::Sequence GameManager::NextLevelSequence() {
  // Every 40 levels the soldier upgrades start again. The very first battle (number 0) is not
  // one of them: it would wipe what that battle just earned.
  const int number = UIManager::CurrentLevelNumber();
  // The defence cards' keys go by each card's Id, so a list whose Ids are not 0 to n - 1 is
  // cleared all the same.
  if (number > 0 && number % 40 == 0) {
    for (int id : BattleHooks::DefenceCardIds())
      eng::Store().DeleteKey(std::string("DefenceSelected").append(std::to_string(id)));
    for (const std::string& key : SoldierUpgradeKeys()) eng::Store().DeleteKey(key);
  }
  DataManager::SetCurrentLevel(CoinMath::ClampedSum(DataManager::CurrentLevel(), 1));
  if (ReloadsInPlace()) {
    co_await LoadScene();
  } else if (LevelMapController* map = LevelMapController::Instance()) {
    map->ReturnToLevelmap();
  }
}

void GameManager::LevelChanged(int value) {
  DataManager::SetCurrentLevel(CoinMath::ClampedSum(value, -2));
  isNextClicked = false;
  OnNextClick();
}

void GameManager::DeductCoins(int Value) {
  DataManager::AddCoins(-static_cast<std::int64_t>(Value));
  UpdateCoinValueText();
}

void GameManager::UpdateCoinValueText() {
  if (UIManager* ui = UIManager::Instance())
    if (ui->CoinText) ui->CoinText->text = std::to_string(UIManager::Coins());
}

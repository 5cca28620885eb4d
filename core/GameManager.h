#pragma once
// The spine of one battle: starts it once, ends it exactly once (a win or a loss, never both),
// revives, restarts and advances to the next level, reports the level's start and end to the
// publisher services, and sets the frame rate and render resolution. One lives in each load of
// the battle content; other parts reach it through GameManager::Instance().
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

class AudioManager;

class GameManager : public eng::Component {
 public:
  // The controller of the loaded battle, or nullptr.
  static GameManager* Instance();

  // A battle has been started and not yet shown its win panel.
  static inline bool IsGameStart = false;
  static inline bool IsGameWin = false;
  // The level has been lost (cleared again by a revive).
  static inline bool IsGameOver = false;

  // Content values.
  int Theme = 0;
  bool ShouldShowTextOnLevelStart = false;

  // The audio manager on this object, looked up when the controller starts; other parts play
  // their sounds through it.
  eng::Handle<AudioManager> am;

  bool CanUseDragon = true;  // the lose screen clears it when it offers the revive
  int HeightPix = 0;
  int WidthPix = 0;
  bool isNextClicked = false;
  // The units of the wave in play; the level pattern generator replaces it at each wave start.
  std::vector<eng::Handle<eng::GameObject>> ArmyGroup;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnGameStart();
  void OnGameWin();
  void OnGameOver();
  void RVUsed();
  void OnRestart();
  void OnNextClick();
  void GameWonTrack();
  void GameLostTrack();
  void DeductCoins(int Value);
  // Writes the coins into the HUD's coin text.
  void UpdateCoinValueText();
  void LevelChanged(int value);

  // Every 40 levels these soldier upgrade keys are deleted, in this order.
  static const std::vector<std::string>& SoldierUpgradeKeys();

 private:
  eng::Sequence StartLoadArmy();
  eng::Sequence WinSequence();
  eng::Sequence LoseSequence();
  static void SendLevelFinished(bool levelComplete);
  // Free-running: they unload this controller's own scene.
  static eng::Sequence RestartSequence();
  static eng::Sequence NextLevelSequence();
  static eng::Sequence LoadScene();
};

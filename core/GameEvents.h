#pragma once
// Notifications of the game's flow: the map, a level's start and end, enemies and the castle.
#include <string>

#include "core/Event.h"

class GameEvents {
 public:
  GameEvents() = delete;

  static Event<> OnReturnToMap;
  static Event<const std::string&> InGameMessage;
  static Event<> OnGameStarted;
  static Event<int, int> OnEnemyDefeated;  // (defeated, total)
  static Event<> OnGameWin;
  static Event<> OnGameLost;
  static Event<> OnCastleDamageTaken;

  static void ReturnToMap();
  static void ShowInGameMessage(const std::string& message);
  static void GameStarted();
  static void EnemyDefeated(int defeated, int total);
  static void GameWon();
  static void GameLost();
  static void CastleDamageTaken();
};

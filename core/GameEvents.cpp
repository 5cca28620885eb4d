/*
 * Holds the events of the game's flow and the functions that raise them, each tracing before it
 * calls the handlers. GameManager drives several of them from its start, win, lose and revive
 * steps. Handlers run inside the raising call, so the caller's next step waits for them.
 */
#include "core/GameEvents.h"

#include "core/TraceValue.h"
#include "platform/base/Reset.h"

constinit Event<> GameEvents::OnReturnToMap{"GameEvents", "OnReturnToMap"};
constinit Event<const std::string&> GameEvents::InGameMessage{"GameEvents", "InGameMessage"};
constinit Event<> GameEvents::OnGameStarted{"GameEvents", "OnGameStarted"};
constinit Event<int, int> GameEvents::OnEnemyDefeated{"GameEvents", "OnEnemyDefeated"};
constinit Event<> GameEvents::OnGameWin{"GameEvents", "OnGameWin"};
constinit Event<> GameEvents::OnGameLost{"GameEvents", "OnGameLost"};
constinit Event<> GameEvents::OnCastleDamageTaken{"GameEvents", "OnCastleDamageTaken"};

namespace {
constexpr std::string_view kHub = "GameEvents";

// Each event of the hub must be cleared here so that no handler survives a reset.
eng::ResetHook resetHook{[] {
  GameEvents::OnReturnToMap.Clear();
  GameEvents::InGameMessage.Clear();
  GameEvents::OnGameStarted.Clear();
  GameEvents::OnEnemyDefeated.Clear();
  GameEvents::OnGameWin.Clear();
  GameEvents::OnGameLost.Clear();
  GameEvents::OnCastleDamageTaken.Clear();
}};
}  // namespace

void GameEvents::ReturnToMap() {
  TraceEvent(kHub, "OnReturnToMap");
  OnReturnToMap.Raise();
}

// Handlers get a reference to the caller's string, so one that needs the text after it returns
// must copy it.
void GameEvents::ShowInGameMessage(const std::string& message) {
  TraceEvent(kHub, "InGameMessage", message);
  InGameMessage.Raise(message);
}

// GameManager raises this at a level's start and again after a revive, so handlers must cope with
// a second call in the same battle.
void GameEvents::GameStarted() {
  TraceEvent(kHub, "OnGameStarted");
  OnGameStarted.Raise();
}

void GameEvents::EnemyDefeated(int defeated, int total) {
  TraceEvent(kHub, "OnEnemyDefeated", defeated, total);
  OnEnemyDefeated.Raise(defeated, total);
}

void GameEvents::GameWon() {
  TraceEvent(kHub, "OnGameWin");
  OnGameWin.Raise();
}

void GameEvents::GameLost() {
  TraceEvent(kHub, "OnGameLost");
  OnGameLost.Raise();
}

void GameEvents::CastleDamageTaken() {
  TraceEvent(kHub, "OnCastleDamageTaken");
  OnCastleDamageTaken.Raise();
}

#include "core/BattleHooks.h"

#include "platform/base/Reset.h"

namespace {
eng::ResetHook g_reset{[] {
  BattleHooks::showCard = nullptr;
  BattleHooks::isOnBoarding = nullptr;
  BattleHooks::waveIsOnBoarding = nullptr;
  BattleHooks::turret = nullptr;
}};
}  // namespace

void BattleHooks::ShowCard(const std::function<void()>& onFinished) {
  if (showCard) {
    showCard(onFinished);
  } else if (onFinished) {
    onFinished();  // an empty offer: nothing to choose, the battle goes on
  }
}

bool BattleHooks::IsOnBoarding() { return isOnBoarding && isOnBoarding(); }
bool BattleHooks::WaveIsOnBoarding() { return waveIsOnBoarding && waveIsOnBoarding(); }
eng::GameObject* BattleHooks::Turret() { return turret ? turret() : nullptr; }

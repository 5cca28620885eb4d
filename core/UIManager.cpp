#include "core/UIManager.h"

#include "core/CoinMath.h"
#include "core/DataManager.h"
#include "platform/base/Reset.h"
#include "platform/scene/Object.h"

namespace {
eng::Handle<UIManager> g_instance;
eng::ResetHook g_reset{[] { g_instance.Reset(); }};
}  // namespace

UIManager* UIManager::Instance() { return g_instance.Get(); }

// Clamped like coins: the saved level at the top of the 32-bit range stays the top.
int UIManager::CurrentLevelNumber() { return CoinMath::ClampedSum(DataManager::CurrentLevel(), 1); }
int UIManager::Coins() { return DataManager::Coins(); }
void UIManager::SetCoins(int value) { DataManager::SetCoins(value); }

void UIManager::Awake() { g_instance = this; }

#include "core/UIManager.h"

#include "core/DataManager.h"
#include "platform/base/Reset.h"
#include "platform/scene/Object.h"

namespace {
eng::Handle<UIManager> g_instance;
eng::ResetHook g_reset{[] { g_instance.Reset(); }};
}  // namespace

UIManager* UIManager::Instance() { return g_instance.Get(); }

int UIManager::CurrentLevelNumber() { return DataManager::CurrentLevel() + 1; }
int UIManager::Coins() { return DataManager::Coins(); }
void UIManager::SetCoins(int value) { DataManager::SetCoins(value); }

void UIManager::Awake() { g_instance = this; }

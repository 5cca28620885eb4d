/*
 * Reads and writes the player's saved progress straight through the key-value store, with no
 * cached copy here. Flags, with their inverted encoding, and plain numbers go through small
 * helpers that flush after each write. Coins take their own path, because a change must also be
 * announced through CurrencyEvents. The ad checks at the end derive their answer from the saved
 * level and the remote mode.
 */
#include "core/DataManager.h"

#include "core/CoinMath.h"
#include "core/CurrencyEvents.h"
#include "core/RemoteConfigLoader.h"
#include "platform/audio/AudioOutput.h"
#include "platform/data/KeyValueStore.h"

namespace {

constexpr const char* kWeaponTutorial = "ShouldShowWeaponTutorial";
constexpr const char* kFirstChest = "FirstTimeReceivingChest";
constexpr const char* kChestTutorial = "ChestTutorial";
constexpr const char* kFreeMystery = "FreeMystery";
// GameManager::Awake reads this key by its literal text, with a fallback of 0 instead of -1, so
// the two texts must stay the same.
constexpr const char* kCompleteLevel = "CompleteLevel";
constexpr const char* kCoins = "Coins";
constexpr const char* kLevelAttempts = "LevelAttempts";
constexpr const char* kHaptics = "Haptics";
constexpr const char* kSounds = "Sounds";
constexpr const char* kOnboardingStarted = "OnBoardingStarted";

// Stored flags: 0 is true, 1 is false.
constexpr int kTrue = 0;
constexpr int kFalse = 1;

// The fallback is encoded like a stored value, so a missing key compares correctly. Any number
// other than 0 reads as false, so a stored 2 is false.
bool GetFlag(const char* key, bool fallback) {
  return eng::Store().GetInt(key, fallback ? kTrue : kFalse) == kTrue;
}

void SetFlag(const char* key, bool value) {
  eng::Store().SetInt(key, value ? kTrue : kFalse);
  eng::Store().Save();
}

void SetNumber(const char* key, int value) {
  eng::Store().SetInt(key, value);
  eng::Store().Save();
}

}  // namespace

bool DataManager::ShouldShowWeaponTutorial() { return GetFlag(kWeaponTutorial, false); }
void DataManager::SetShouldShowWeaponTutorial(bool value) { SetFlag(kWeaponTutorial, value); }

bool DataManager::FirstTimeReceivingChest() { return GetFlag(kFirstChest, true); }
void DataManager::SetFirstTimeReceivingChest(bool value) { SetFlag(kFirstChest, value); }

bool DataManager::ShouldTriggerChestTutorial() { return GetFlag(kChestTutorial, false); }
void DataManager::SetShouldTriggerChestTutorial(bool value) { SetFlag(kChestTutorial, value); }

bool DataManager::ShouldReceiveFreeMystery() { return GetFlag(kFreeMystery, true); }
void DataManager::SetShouldReceiveFreeMystery(bool value) { SetFlag(kFreeMystery, value); }

int DataManager::CurrentLevel() { return eng::Store().GetInt(kCompleteLevel, -1); }
void DataManager::SetCurrentLevel(int value) { SetNumber(kCompleteLevel, value); }

int DataManager::Coins() { return eng::Store().GetInt(kCoins, 0); }

void DataManager::SetCoins(int value) {
  eng::Store().SetInt(kCoins, value);
  // Raised after the store holds the new value, so a handler that calls Coins() reads the new
  // amount.
  CurrencyEvents::CoinsUpdated();
  eng::Store().Save();
}

// With 2147483600 coins, adding 100 stores 2147483647 instead of wrapping to a negative number.
// The lower clamp is the 32-bit minimum, not 0, so a deduction larger than the purse leaves it
// negative.
void DataManager::AddCoins(std::int64_t delta) { SetCoins(CoinMath::ClampedSum(Coins(), delta)); }

int DataManager::LevelAttempts() { return eng::Store().GetInt(kLevelAttempts, 0); }
void DataManager::SetLevelAttempts(int value) { SetNumber(kLevelAttempts, value); }

bool DataManager::Haptics() { return GetFlag(kHaptics, true); }
void DataManager::SetHaptics(bool value) { SetFlag(kHaptics, value); }

bool DataManager::Sounds() { return GetFlag(kSounds, true); }
// The engine's master mute follows the switch, so a sound that is already playing, or one the
// game plays past the audio manager (a feedback set's clips), goes quiet too.
void DataManager::SetSounds(bool value) {
  SetFlag(kSounds, value);
  eng::SetAudioMuted(!value);
}

bool DataManager::OnboardingShown() { return CurrentLevel() != -1; }
void DataManager::SetOnboardingShown(bool value) { SetFlag(kOnboardingStarted, value); }

bool DataManager::CanDisplayFS() {
  // Outside the wave-level mode a saved level of 5 allows rewarded videos but not yet full-screen
  // ads.
  return RemoteConfigLoader::IsWaveLevelMode() ? CurrentLevel() > 1 : CurrentLevel() > 5;
}

bool DataManager::CanDisplayRV() {
  return RemoteConfigLoader::IsWaveLevelMode() ? CurrentLevel() > 1 : CurrentLevel() > 4;
}

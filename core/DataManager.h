#pragma once
// The player's progress, as static properties over the store. Each property is a getter named
// after it and a setter named Set<Property>; every setter flushes the store before it returns.
//
// Flags are stored the way the first releases saved them: 0 means true and 1 means false. A key
// never written reads as its default; a key holding a text reads as the default too (the store
// logs a warning).
//
//   property                    key                         default
//   ShouldShowWeaponTutorial    "ShouldShowWeaponTutorial"  false
//   FirstTimeReceivingChest     "FirstTimeReceivingChest"   true
//   ShouldTriggerChestTutorial  "ChestTutorial"             false
//   ShouldReceiveFreeMystery    "FreeMystery"               true
//   CurrentLevel                "CompleteLevel"             -1 (zero-based next level; -1: none finished)
//   Coins                       "Coins"                     0
//   LevelAttempts               "LevelAttempts"             0
//   Haptics                     "Haptics"                   true
//   Sounds                      "Sounds"                    true
//   OnboardingShown             written to "OnBoardingStarted"; read as CurrentLevel != -1
#include <cstdint>

class DataManager {
 public:
  DataManager() = delete;

  static bool ShouldShowWeaponTutorial();
  static void SetShouldShowWeaponTutorial(bool value);

  static bool FirstTimeReceivingChest();
  static void SetFirstTimeReceivingChest(bool value);

  static bool ShouldTriggerChestTutorial();
  static void SetShouldTriggerChestTutorial(bool value);

  static bool ShouldReceiveFreeMystery();
  static void SetShouldReceiveFreeMystery(bool value);

  static int CurrentLevel();
  static void SetCurrentLevel(int value);

  // Setting stores the value, raises CurrencyEvents::CoinsUpdated (even when unchanged), then
  // flushes. The setter takes any value; amounts change through AddCoins, which clamps.
  static int Coins();
  static void SetCoins(int value);
  // Sets Coins to Coins + delta, clamped to the 32-bit range.
  static void AddCoins(std::int64_t delta);

  static int LevelAttempts();
  static void SetLevelAttempts(int value);

  static bool Haptics();
  static void SetHaptics(bool value);

  static bool Sounds();
  static void SetSounds(bool value);

  // True once a level has been finished; the setter records the onboarding flag, which the
  // getter does not read.
  static bool OnboardingShown();
  static void SetOnboardingShown(bool value);

  // Full-screen ads and rewarded videos: from the third level (index 2) in the wave-level mode,
  // otherwise from index 6 and index 5.
  static bool CanDisplayFS();
  static bool CanDisplayRV();
};

#pragma once
// The kinds of screen. Values are content: a screen template carries one, and the screen creator's
// order list names them.
enum class ScreenType : int {
  HomeScreen = 0,
  WinScreen = 1,
  LoseScreen = 2,
  GamePlayScreen = 3,
  SettingsScreen = 4,
  DeckGlobalView = 5,
  LevelUpPopup = 6,
  MysteryLootPopup = 7,
  ExtendedCardStatsPopup = 8,
  ExtendedChestPopup = 9,
  ChestOpeningView = 10,
  TopBar = 11,
  BottomBar = 12,
  BoosterSelectScreen = 13,
  HasChestToOpenPopup = 14,
  CardAnimationScreen = 15,
};

#pragma once
// The screens of the run: the kept root "UICreator" with its two template lists (the normal modes
// and the wave-level mode) and the drawing order of every kind of screen. The screens themselves
// are made by the creator at start-up, each named after its screen class ("UICreator/WinScreen").
#include "screens/UICreator.h"

namespace content {

// Builds the kept root with the creator; does nothing when a creator exists (a later start-up).
void BuildUICreator();

// The kinds of screen in drawing order, all sixteen.
std::vector<::ScreenType> ScreenDrawingOrder();

// The screen templates, each written beside its own content. `waveLevel` picks the wave-level
// variant where the two lists differ.
ScreenTemplate TopBarScreenTemplate(bool waveLevel);     // MenuBars.cpp
ScreenTemplate BottomBarScreenTemplate(bool waveLevel);  // MenuBars.cpp
ScreenTemplate GamePlayScreenTemplate(bool waveLevel);   // BattleScreens.cpp
ScreenTemplate WinScreenTemplate(bool waveLevel);        // BattleScreens.cpp
ScreenTemplate LoseScreenTemplate(bool waveLevel);       // BattleScreens.cpp
ScreenTemplate ChooseBoosterScreenTemplate();            // BoosterScreen.cpp

}  // namespace content

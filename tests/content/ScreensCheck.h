#pragma once
// The rules of the screen templates, both lists of the creator:
// - no ScreenType twice in a list, and each listed kind is in _screenTypeOrder (else never made);
// - each template builds one screen whose class is the one its kind is carried by (TopBar:
//   TopBarScreen, BoosterSelectScreen: ChooseBoosterScreen, ...), whose ScreenType is the
//   template's, on a root named after that class; a bare BaseScreen stands in for the battle's
//   screens (gameplay, win, lose) until they are built;
// - every kind of _screenTypeOrder has a template in each list, or is one of the screens still
//   to come (home, deck, settings, mystery, chest pop-ups, chest opening, card animation, the
//   level-up pop-up);
// - a bottom bar has a cursor with one position per tab, each present.
// Templates are built in the current world to be read, and removed again.
#include <string>
#include <vector>

class UICreator;

namespace contentcheck {

std::vector<std::string> CheckScreens(const UICreator& creator);
// The same rules for the creator the start-up content builds (content/Screens.cpp).
std::vector<std::string> CheckScreenContent();

}  // namespace contentcheck

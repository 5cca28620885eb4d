#pragma once
// The screens kept for the whole run, built once by the start-up content: the kept root
// "UICreator" and, under it, the wave-level booster choice "ChooseBoosterScreen" (hidden until an
// offer) with its slots "Boosters/Booster0".."Booster2".
#include "platform/scene/GameObject.h"

class Card;

namespace content {

// The widget path of the booster screen's first slot, for taps by path.
inline constexpr const char* kFirstBoosterPath = "UICreator/ChooseBoosterScreen/Boosters/Booster0";

// Builds the kept root with the booster screen; does nothing when a booster screen exists.
void BuildUICreator();

// Builds a defence card view on `root` (a 300 x 440 card): background, name, icon, the additional
// text in its frame, the special badge, and a button that calls Card::OnClick.
Card* BuildCardView(eng::GameObject& root);

}  // namespace content

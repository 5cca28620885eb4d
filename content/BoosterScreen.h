#pragma once
// The wave-level booster choice, a screen of the creator ("UICreator/ChooseBoosterScreen", hidden
// until an offer, template in content/Screens.h), with its slots "Boosters/Booster0".."Booster2";
// and the defence card view it shares with the battle's card offer.
#include "platform/scene/GameObject.h"

class Card;

namespace content {

// The widget path of the booster screen's first slot, for taps by path.
inline constexpr const char* kFirstBoosterPath = "UICreator/ChooseBoosterScreen/Boosters/Booster0";

// Builds a defence card view on `root` (a 300 x 440 card): background, name, icon, the additional
// text in its frame, the special badge, and a button that calls Card::OnClick.
Card* BuildCardView(eng::GameObject& root);

}  // namespace content

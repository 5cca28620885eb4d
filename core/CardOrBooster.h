#pragma once
// An entry of a mixed list of cards and boosters, as the card animation screen shows them.
#include <variant>

class DeckCardInstance;
class CardScriptable;

using CardOrBooster = std::variant<DeckCardInstance*, CardScriptable*>;

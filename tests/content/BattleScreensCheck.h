#pragma once
// The rules of the battle screens' content: in each template list, the gameplay screen carries a
// level progress bar with three indicator groups (up to 5 waves, 6 to 10, more), and the win
// screen has rows for every card tile a battle can leave to show (four a row).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/UICreator.h"

namespace contentcheck {

// The game's own templates of both lists; in the wave-level list the tiles wanted are the cards
// of the wave-level pools and the onboarding card in defence/defence.json under `assets` (none
// when the file is absent).
std::vector<std::string> CheckBattleScreens(const std::filesystem::path& assets);

// The same rules on the given templates of one list (named in the lines), for `tiles` tiles.
std::vector<std::string> CheckBattleScreenTemplates(const char* list, const ScreenTemplate& gamePlay,
                                                    const ScreenTemplate& win, std::size_t tiles);

}  // namespace contentcheck

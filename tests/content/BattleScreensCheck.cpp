/*
 * Builds the battle screens from their templates and reports, as lines of text, the parts they
 * lack. CheckBattleScreens works out how many card tiles a wave-level battle may have to show,
 * then runs CheckBattleScreenTemplates once for each of the two lists and joins the results,
 * normal list first. An empty result means that no rule was broken.
 */
#include "BattleScreensCheck.h"

#include <set>

#include "battle/DefenceContent.h"
#include "content/Screens.h"
#include "platform/data/Content.h"
#include "platform/scene/World.h"
#include "screens/LevelProgressBar.h"
#include "screens/WinScreen.h"

namespace contentcheck {
namespace {

constexpr std::size_t kIndicatorGroups = 3;

std::string Line(const char* list, const char* screen) {
  return std::string("screens: ").append(list).append(" list: ").append(screen).append(": ");
}

}  // namespace

// Each template is instantiated, inspected and destroyed in turn, so the sizes have to be read
// before the Destroy call. A template that yields no object is passed over without a line.
std::vector<std::string> CheckBattleScreenTemplates(const char* list, const ScreenTemplate& gamePlay,
                                                    const ScreenTemplate& win, std::size_t tiles) {
  std::vector<std::string> problems;
  if (eng::GameObject* screen = eng::Instantiate(gamePlay.Template)) {
    // The argument true extends the search to inactive children, so a bar that starts hidden is
    // found too.
    const LevelProgressBar* bar = screen->GetComponentInChildren<LevelProgressBar>(true);
    if (!bar) {
      problems.push_back(Line(list, "GamePlayScreen").append("no level progress bar"));
    } else if (bar->_bossIndicators.size() != kIndicatorGroups) {
      problems.push_back(Line(list, "GamePlayScreen")
                             .append(std::to_string(bar->_bossIndicators.size()))
                             .append(" indicator groups, 3 wanted"));
    }
    eng::Destroy(screen);
  }
  if (eng::GameObject* screen = eng::Instantiate(win.Template)) {
    const WinScreen* winScreen = screen->GetComponentInChildren<WinScreen>(true);
    // A screen without a WinScreen component counts as having no rows, so it is reported as too
    // small as soon as one tile is wanted.
    const std::size_t rows = winScreen ? winScreen->_layoutGroups.size() : 0;
    // Division rounded up: at four tiles a row, 8 tiles want (8 + 3) / 4 = 2 rows and 9 tiles want
    // 12 / 4 = 3.
    const std::size_t wanted = (tiles + WinScreen::kTilesPerRow - 1) / WinScreen::kTilesPerRow;
    if (rows < wanted)
      problems.push_back(Line(list, "WinScreen")
                             .append(std::to_string(rows))
                             .append(" card rows hold ")
                             .append(std::to_string(rows * WinScreen::kTilesPerRow))
                             .append(" tiles, ")
                             .append(std::to_string(tiles))
                             .append(" wanted"));
    if (tiles > 0 && winScreen && !winScreen->_cardTemplate.build)
      problems.push_back(Line(list, "WinScreen").append("no card tile template"));
    eng::Destroy(screen);
  }
  return problems;
}

std::vector<std::string> CheckBattleScreens(const std::filesystem::path& assets) {
  std::size_t tiles = 0;
  const std::filesystem::path file = assets / battle::kDefenceFile;
  if (std::filesystem::exists(file)) {
    const std::shared_ptr<battle::DefenceCards> cards = battle::LoadDefenceCards(file.string());
    // A wave-level battle shows every card it took: the pools' cards and the onboarding card.
    std::set<const CardScriptable*> shown(cards->defaultObstacles.begin(), cards->defaultObstacles.end());
    // The set is keyed by card pointer, so a card that sits in both pools, or is also the
    // onboarding card, takes one tile.
    shown.insert(cards->bestObstacles.begin(), cards->bestObstacles.end());
    if (cards->onboardingCard) shown.insert(cards->onboardingCard);
    tiles = shown.size();
  }
  // With 0 tiles the normal list needs no rows and no card tile template; only its progress bar
  // can be reported.
  std::vector<std::string> problems = CheckBattleScreenTemplates(
      "normal", content::GamePlayScreenTemplate(false), content::WinScreenTemplate(false), 0);
  for (std::string& line : CheckBattleScreenTemplates("wave-level", content::GamePlayScreenTemplate(true),
                                                      content::WinScreenTemplate(true), tiles))
    problems.push_back(std::move(line));
  return problems;
}

}  // namespace contentcheck

/*
 * Takes the player from a won game to the next step. Show records the level's coins, then lists
 * the used cards in the wave-level mode or animates the progress bar otherwise, while Update keeps
 * the bonus text in step with the multiplier. RewardAndClose pays the coins and hands over to
 * ReturnToLevelMap, which can also be called alone to leave without paying. The flags granted_ and
 * leaving_ let each act once per showing, and Show clears both.
 */
#include "screens/WinScreen.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "battle/DefenceManager.h"
#include "cards/Card.h"
#include "cards/CardScriptable.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/Loading.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "core/UsefulExtensions.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "screens/ScreenText.h"

namespace {
void SetShown(const eng::Handle<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* go = object.Get()) go->SetActive(shown);
}

std::int32_t LevelCoins() {
  const UIManager* ui = UIManager::Instance();
  return ui ? ui->CurrentCoins : 0;
}
}  // namespace

void WinScreen::Awake() {
  GameEvents::OnGameWin.Subscribe(this, &WinScreen::Show);
  UIEvents::OnMainMenuShow.Subscribe(this, &WinScreen::Hide);
  Hide();
}

void WinScreen::OnDestroy() {
  GameEvents::OnGameWin.Unsubscribe(this, &WinScreen::Show);
  UIEvents::OnMainMenuShow.Unsubscribe(this, &WinScreen::Hide);
}

void WinScreen::Show() {
  granted_ = leaving_ = false;
  // Until multiplied rewards are offered (no multiplier bar yet) the plain view shows whatever
  // the rewarded-video gate says.
  SetShown(_onboardingView, true);
  baseWinAmount = LevelCoins();
  screens::SetNumber(_coinsWon.Get(), "", baseWinAmount);
  // No bonus of 0 or more equals -1, so the next Update writes the text even when the bonus is 0.
  shownBonus_ = -1;
  const bool waveLevel = RemoteConfigLoader::IsWaveLevelMode();
  SetShown(_usedCrds, waveLevel);
  SetShown(_chestprogression, !waveLevel);
  if (waveLevel) {
    SpawnUsedCards();
    BaseScreen::Show();
    return;
  }
  // A negative level keeps its sign here, and the bar then runs from 0 to 5 %.
  const std::int64_t cur = static_cast<std::int64_t>(DataManager::CurrentLevel()) % 10;
  BaseScreen::Show();
  AnimateVisuals(cur, cur + 1);
}

void WinScreen::SpawnUsedCards() {
  // Tiles of an earlier showing go first, before the early return below, so they neither pile up
  // nor stay when there is nothing new to list.
  for (const H<Card>& tile : _spawnedCards)
    if (Card* card = tile.Get()) eng::Destroy(card->gameObject());
  _spawnedCards.clear();
  const DefenceManager* defence = DefenceManager::Instance();
  if (!defence || _layoutGroups.empty() || !_cardTemplate.build) return;
  bool warned = false;
  for (std::size_t k = 0; k < defence->_selectedCards.size(); ++k) {
    std::size_t row = k / kTilesPerRow;
    if (row >= _layoutGroups.size()) {
      // Cannot wrap, since an empty _layoutGroups has already returned. With two rows, a tile
      // meant for row 2 goes to row 1, and only the first such tile is logged.
      row = _layoutGroups.size() - 1;
      if (!warned) {
        warned = true;
        eng::log::Warning(std::string("WinScreen: no card row ")
                              .append(std::to_string(k / kTilesPerRow))
                              .append(" for used card ")
                              .append(std::to_string(k))
                              .append("; the last row takes it"));
      }
    }
    eng::ui::RectTransform* parent = _layoutGroups[row].Get();
    if (!parent) continue;
    eng::GameObject* tile = eng::Instantiate(_cardTemplate, parent->gameObject());
    Card* card = tile ? tile->GetComponent<Card>() : nullptr;
    if (!card) {
      // An instance without a Card would never enter _spawnedCards, so the next showing could not
      // remove it; it is destroyed here instead.
      if (tile) eng::Destroy(tile);
      continue;
    }
    CardScriptable* data = defence->_selectedCards[k];
    card->Init(data, {});
    card->IsSpecial(data && data->IsGood);
    if (eng::ui::Button* button = tile->GetComponent<eng::ui::Button>()) button->interactable = false;
    if (eng::ui::RectTransform* rect = tile->GetComponent<eng::ui::RectTransform>())
      rect->sizeDelta = {kTileWidth, kTileHeight};
    _spawnedCards.emplace_back(card);
  }
}

void WinScreen::Update() {
  // Rewritten only when the bonus changes, so a steady bar costs no text work.
  const std::int64_t bonus = static_cast<std::int64_t>(Multiplier() * static_cast<float>(baseWinAmount));
  if (bonus == shownBonus_) return;
  shownBonus_ = bonus;
  screens::SetNumber(_multiplyCoins.Get(), "+", bonus);
}

void WinScreen::RewardAndClose(float multiplier) {
  if (granted_) return;
  // Set before paying, so a second call adds nothing. The coins are read anew below and not taken
  // from baseWinAmount, and the product is cut to whole coins.
  granted_ = true;
  DataManager::AddCoins(static_cast<std::int64_t>(static_cast<float>(LevelCoins()) * multiplier));
  ReturnToLevelMap();
}

void WinScreen::ReturnToLevelMap() {
  if (leaving_) return;
  leaving_ = true;
  // Not stopped by the hide it makes.
  StartCoroutine(LeaveSequence());
}

eng::Sequence WinScreen::LeaveSequence() {
  if (Loading* loading = Loading::Instance()) loading->Show();
  // The overlay is raised before the wait and this screen hides after it; the game manager is
  // looked up only then, so none is held across the wait.
  co_await UsefulExtensions::WaitSeconds(kLeaveSeconds);
  Hide();
  if (GameManager* gm = GameManager::Instance()) gm->OnNextClick();
}

void WinScreen::AnimateVisuals(std::int64_t currentlevelNormalised, std::int64_t nextLevelNormalised) {
  // Each level is a tenth of the bar: level 23 arrives as 3 and 4 and runs from 30 to 40, level 29
  // from 90 to 100. Level -1 arrives as -1 and 0, and its start of -10 selects the special range
  // below.
  float start = static_cast<float>(currentlevelNormalised) * 10.0f;
  float end = static_cast<float>(nextLevelNormalised) * 10.0f;
  if (start < 0.0f) {
    start = 0.0f;
    end = 5.0f;
  }
  // An earlier run must end first, or two sequences would write the same bar in turn.
  bar_.Stop();
  bar_ = StartCoroutine(BarSequence(start, end), true);
}

void WinScreen::WriteBar(float value) {
  if (eng::ui::Image* fill = _fillImage.Get()) fill->SetFillAmount(value / 100.0f);
  screens::SetNumber(_unlockPercentage.Get(), "", static_cast<std::int64_t>(value));
}

eng::Sequence WinScreen::BarSequence(float start, float end) {
  // Real time: the interface moves on whatever the game's time scale.
  float t = 0.0f;
  // Writing before the first wait puts the start value up at once. From 30 to 40, t = 0.25 gives
  // 0.25 * 10 + 30 = 32.5, a fill of 0.325 and the text 32.
  do {
    WriteBar(std::clamp(t, 0.0f, 1.0f) * (end - start) + start);
    co_await eng::WaitFrames{1};
    t += eng::Time::unscaledDeltaTime() / kBarSeconds;
  } while (t < 1.0f);
  // The loop ends once t reaches or passes 1 without writing that step, so the exact end value is
  // written here.
  WriteBar(end);
}

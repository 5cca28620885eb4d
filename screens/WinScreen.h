#pragma once
// Shown when a level is won: the coins earned and the bonus the multiplier would give, the cards
// used (wave-level mode) or the progress through the current block of ten levels, and the way on
// to the next level. The grant and the way on are taken once per showing, whatever is tapped.
//
// Until the reward multiplier bar exists the onboarding view is always shown, the multiplier
// reads 1 and the view's continue takes RewardAndClose(1).
#include <cstdint>
#include <functional>
#include <vector>

#include "core/BaseScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class Card;

class WinScreen : public BaseScreen {
 public:
  template <class T>
  using H = eng::Handle<T>;

  // ---- content: any widget left unset is skipped -----------------------------------------
  H<eng::ui::Text> _unlockPercentage;  // the ten-level bar's percentage
  H<eng::ui::Image> _fillImage;        // the ten-level bar's fill
  H<eng::ui::Text> _coinsWon;
  H<eng::ui::Text> _multiplyCoins;  // "+" and the multiplied coins
  // The multiplier under the bar's cursor; empty (no bar yet) reads 1. A seam the multiplier
  // bar fills once it exists.
  std::function<float()> _gamifiedRV;
  H<eng::GameObject> _onboardingView;  // the plain continue view
  eng::Template _cardTemplate;         // a card tile (a Card on its root)
  std::vector<H<Card>> _spawnedCards;  // tiles of the last showing
  std::int32_t baseWinAmount = 0;      // coins earned in the level, taken at showing
  // Rows for the tiles, four to a row; a tile beyond the rows goes to the last one (warned).
  std::vector<H<eng::ui::RectTransform>> _layoutGroups;
  H<eng::GameObject> _chestprogression;  // the ten-level progress area
  H<eng::GameObject> _usedCrds;          // the used-cards area

  static constexpr int kTilesPerRow = 4;
  static constexpr float kTileWidth = 200.0f;
  static constexpr float kTileHeight = 250.0f;
  static constexpr float kBarSeconds = 1.5f;     // the ten-level bar's run, real time
  static constexpr float kLeaveSeconds = 0.15f;  // the loading overlay's fade before leaving

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Show() override;
  // Adds the level's coins times `multiplier` (truncated) to the player's, then leaves; only the
  // first call of a showing does anything.
  void RewardAndClose(float multiplier);
  // The loading overlay, 0.15 s of real time, the screen hidden, then the next level; once per
  // showing.
  void ReturnToLevelMap();
  // Runs the ten-level bar from currentlevelNormalised * 10 % to nextLevelNormalised * 10 % over
  // 1.5 s of real time; a negative start runs it from 0 to 5 %.
  void AnimateVisuals(std::int64_t currentlevelNormalised, std::int64_t nextLevelNormalised);

  // The multiplier now: the bar's value, 1 without one.
  float Multiplier() const { return _gamifiedRV ? _gamifiedRV() : 1.0f; }

 private:
  void SpawnUsedCards();
  eng::Sequence BarSequence(float start, float end);
  eng::Sequence LeaveSequence();
  void WriteBar(float value);

  eng::SequenceHandle bar_;
  std::int64_t shownBonus_ = -1;  // the bonus the label shows, so an unchanged one is not rewritten
  bool granted_ = false;          // the reward was taken in this showing
  bool leaving_ = false;          // the way on was taken in this showing
};

#pragma once
// Shown when the castle falls: the level and the coins earned, a one-time revive in the
// wave-level mode (the restart appears 1 s of real time after it), and the way back to the level
// map or a restart. Of the revive and the way back, only the first tap of a showing acts.
#include "core/BaseScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/ui/Text.h"

class LoseScreen : public BaseScreen {
 public:
  template <class T>
  using H = eng::Handle<T>;

  // ---- content: any widget left unset is skipped -----------------------------------------
  H<eng::ui::Text> _coinsText;
  H<eng::GameObject> _RestartButton;
  H<eng::GameObject> _RVButton;    // the revive
  H<eng::ui::Text> _progressText;  // the level; optional

  static constexpr float kRestartDelaySeconds = 1.0f;

  void Awake() override;
  void OnDestroy() override;

  void Show() override;
  // The revive, at once (GameManager::RVUsed); the game interface it raises hides this screen.
  void RVClicked();
  // The loading overlay, then the level map in the revamp mode when a map exists, otherwise a
  // restart; after an interstitial ("Game_Lost") when interstitials are allowed, which the
  // continuation waits for.
  void ReturnToLevelMap();

  // Whether the revive is offered now: wave-level mode, waves left, rewarded videos allowed and
  // the flow controller's dragon still unused.
  static bool ReviveOffered();

 private:
  eng::Sequence RevealRestart();
  bool acted_ = false;  // the revive or the way back was taken in this showing
};

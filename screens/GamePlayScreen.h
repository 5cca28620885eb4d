#pragma once
// The overlay of a battle: the pause button and its overlay (resume, restart), the banner for
// announcements, the coin area; its content carries the level progress bar and the coin counter.
// Shown with the game interface, hidden by the main menu and by the end of a battle, which also
// undoes a pause. Its waits run on real time, so the banner goes after 2 s even while paused.
#include <string>

#include "core/BaseScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/ui/Text.h"

class GamePlayScreen : public BaseScreen {
 public:
  template <class T>
  using H = eng::Handle<T>;

  // ---- content: any object left unset is skipped -----------------------------------------
  H<eng::GameObject> _EnemiesComing;  // the banner
  H<eng::ui::Text> _messageText;      // the banner's text
  H<eng::GameObject> _CurrencyArea;
  H<eng::GameObject> _PauseScreen;  // the pause overlay
  H<eng::GameObject> _PauseButton;

  static constexpr float kBannerSeconds = 2.0f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Nothing while the onboarding runs; otherwise the pause button, its overlay and the banner
  // hidden, then the screen shown.
  void Show() override;
  // Time scale back to 1 (a pause undone), then the screen hidden.
  void Hide() override;

  // Time scale 0 and the pause overlay shown when paused, else 1 and the overlay hidden.
  void PauseClicked(bool paused);
  void ShowPauseButton();
  void ShowCurrency();
  void HideCurrency();
  // The banner shown afresh (its entry motion restarts) with `message`, hidden 2 s of real time
  // later; a newer banner replaces an older one and its time.
  void ShowEnemiesComing(const std::string& message);
  // Once per showing: the time scale back to 1, then Restart, after an interstitial
  // ("Restart_Level") when interstitials are allowed.
  void RestartLevel();
  // Outside the revamp mode the level restarts; in it the level is reported lost and the player
  // goes back to the level map, or, with no map (the upgradable-cards mode), the level restarts.
  void Restart();

 private:
  eng::Sequence BannerSequence();
  eng::SequenceHandle banner_;
  bool restarting_ = false;  // a restart was asked for in this showing
};

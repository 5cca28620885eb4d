/*
 * Drives the battle's on-screen display. Awake registers the instance, and Start runs a sequence
 * that prepares the widgets and in some modes presses Play itself; PlayButton then reaches
 * StartBattle directly or through the card offer. Most timed effects come in two halves: a method
 * shows or clones something, and a coroutine or tween callback finishes it later, testing its
 * handles again because the object may be gone by then. The stored coins belong to DataManager,
 * while CurrentCoins counts this battle only. Wins and losses both pass through PanelDelay.
 */
#include "core/UIManager.h"

#include <cmath>

#include <fmt/format.h>

#include "core/AudioManager.h"
#include "core/BattleHooks.h"
#include "core/CoinMath.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Reset.h"
#include "platform/data/KeyValueStore.h"
#include "platform/device/Screen.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/services/AnalyticsService.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTweens.h"

namespace {

// A handle rather than a raw pointer, so Instance() gives nullptr once the HUD is destroyed.
eng::Handle<UIManager> g_instance;
eng::ResetHook g_reset{[] { g_instance.Reset(); }};

// The turret faces the enemies from this yaw on.
constexpr float kFacingYaw = 100.0f;
// The cheat pays from this tap on.
constexpr int kCheatTaps = 15;
constexpr int kCheatCoins = 10000;

// A sprite name drawn from the list at 0 .. count - 2: the last entry is never drawn.
void PickEmoji(const std::vector<std::string>& list, eng::ui::Image* image) {
  // Returns before drawing, so a skipped pick takes no number from the shared random sequence.
  if (list.empty() || !image) return;
  const int index = eng::SharedRandom().Range(0, static_cast<int>(list.size()) - 1);
  image->sprite = list[static_cast<std::size_t>(index)];
}

// A free function, so it can be handed to the card offer as a callback. It looks the manager up
// when called and does nothing without one.
void StartBattle() {
  if (GameManager* gm = GameManager::Instance()) gm->OnGameStart();
}

void PlaySound(std::string_view name) {
  if (GameManager* gm = GameManager::Instance())
    if (AudioManager* am = gm->am.Get()) am->Play(name);
}

}  // namespace

UIManager* UIManager::Instance() { return g_instance.Get(); }

// Clamped like coins: the saved level at the top of the 32-bit range stays the top.
int UIManager::CurrentLevelNumber() { return CoinMath::ClampedSum(DataManager::CurrentLevel(), 1); }
int UIManager::Coins() { return DataManager::Coins(); }
void UIManager::SetCoins(int value) { DataManager::SetCoins(value); }

float UIManager::YawOf(const eng::GameObject& turret) {
  // The heading of the local forward axis: Euler angles read back from a rotation may trade a
  // yaw above 90 degrees for a flipped pitch and roll. Rounded to 1e-4 degrees, so a yaw set to
  // 100 reads 100 and not 99.99999.
  const glm::vec3 forward = turret.transform().localRotation * glm::vec3(0.0f, 0.0f, 1.0f);
  // atan2(x, z) is 0 along +z and grows toward +x: a forward of (1, 0, 0) gives 90, and (-1, 0, 0)
  // gives -90, which wraps to 270 below. Rounding comes before the wrap, so a tiny negative such
  // as -0.00001 reads as 0 and not as nearly 360.
  float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  yaw = std::round(yaw * 1e4f) / 1e4f;
  return yaw < 0.0f ? yaw + 360.0f : yaw;
}

void UIManager::Awake() { g_instance = this; }

void UIManager::Start() { StartCoroutine(StartSequence()); }

eng::Sequence UIManager::StartSequence() {
  if (FadeObject) FadeObject->SetActive(false);
  PickEmoji(WinEmoji, WinEmojiImage.Get());
  PickEmoji(LoseEmoji, LoseEmojiImage.Get());
  DataManager::SetCoins(DataManager::Coins());
  // Copies the handles, so later changes to one list leave the other as it is.
  SelectedCardList = Cards;
  // Asked once: if the remote values are not ready at this moment, the sequence leaves the cheat
  // flag as it was.
  if (eng::AnalyticsService::IsRemoteConfigsReady()) {
    eng::log::Info("Step 1");
    // A value that is not a decimal integer counts as off.
    ischeatcodeenable = eng::AnalyticsService::IsCheatCode();
  }
  co_await eng::WaitFrames{1};
  if (RemoteConfigLoader::IsRevampMode() && !RemoteConfigLoader::IsWaveLevelMode()) PlayButton();
}

void UIManager::OnApplicationQuit() { eng::Store().Save(); }

// ---- Play ---------------------------------------------------------------------------------

void UIManager::PlayButton() {
  UIEvents::ShowGameUI();
  if (Joystick) Joystick->SetActive(true);
  HideMenus();
  PlaySound("Click");
  // The upgrade shop's suggestion and the weapon panel's button come with those panels.
  if (BattleHooks::IsOnBoarding()) return;  // onboarding starts the battle itself
  // The key is the saved level plus one, so saved level 4 reads "LevelAttemp5". Its spelling is
  // part of the stored data: changing it would lose the counts already saved.
  const int attempts = eng::Store().GetInt("LevelAttemp" + std::to_string(CurrentLevelNumber()), 0);
  // Outside the wave-level mode, either a nonzero attempt count or the wave's onboarding skips the
  // card offer. In the wave-level mode the offer is made whatever the count.
  if (!RemoteConfigLoader::IsWaveLevelMode() && (attempts != 0 || BattleHooks::WaveIsOnBoarding())) {
    StartBattle();  // a card was already taken on this level
  } else {
    BattleHooks::ShowCard(StartBattle);
  }
}

void UIManager::MoveMenus(float playY, float upgradeY) {
  if (PlayButtonRect) eng::ui::UiTweens::AnchorPosY(PlayButtonRect.Get(), playY, 1.0f);
  if (UpgradeRect) eng::ui::UiTweens::AnchorPosY(UpgradeRect.Get(), upgradeY, 1.0f);
}

// These heights pair with those in ShowMenus: the play button travels between 563 and -1000, the
// upgrade panel between 832 and 300. A layout change has to adjust both methods.
void UIManager::HideMenus() { MoveMenus(-1000.0f, 300.0f); }
void UIManager::ShowMenus() { MoveMenus(563.0f, 832.0f); }

// ---- banners and alerts --------------------------------------------------------------------

void UIManager::ShowHighlightedText(const std::string& Message, float WaitTime, int type) {
  eng::GameObject* parent = HighlightedTextParent ? HighlightedTextParent.Get() : gameObject();
  eng::GameObject* banner = eng::Instantiate(HighlightedText, parent);
  if (!banner) return;  // logged
  auto* image = banner->GetComponent<eng::ui::Image>();
  auto* text = banner->GetComponentInChildren<eng::ui::Text>(true);
  if (text) text->text = Message;
  banner->SetActive(true);
  if (type >= 0 && type <= 3) {
    // A colour list that is too short leaves the template's background: Green, 2, needs at least
    // three entries.
    if (image && static_cast<std::size_t>(type) < ImageColorType.size())
      image->color = ImageColorType[static_cast<std::size_t>(type)];
    if (text && !TextColorType.empty()) text->color = TextColorType[0];
  }
  // Starts at zero width and grows to full. The wait begins at the same time, so WaitTime includes
  // these 0.35 s.
  banner->transform().localScale.x = 0.0f;
  eng::Tweens::ScaleX(banner->transform(), 1.0f, 0.35f);
  StartCoroutine(BannerSequence(banner, WaitTime));
}

// With a waitTime of 2 the banner begins to fade and sink at 2 s, is clear and 50 units lower at 3
// s, and is destroyed at 3.2 s.
eng::Sequence UIManager::BannerSequence(H<eng::GameObject> banner, float waitTime) {
  co_await eng::WaitGameSeconds{waitTime};
  if (!banner) co_return;
  auto* rect = banner->GetComponent<eng::ui::RectTransform>();
  auto* image = banner->GetComponent<eng::ui::Image>();
  auto* text = banner->GetComponentInChildren<eng::ui::Text>(true);
  if (image) eng::ui::UiTweens::Fade(image, 0.0f, 1.0f);
  if (text) eng::ui::UiTweens::Fade(text, 0.0f, 1.0f);
  // The slide's completion is what destroys the clone. Without a rect there is no slide, so it has
  // to go here.
  if (!rect) {
    eng::Destroy(banner.Get());
    co_return;
  }
  const float down = rect->anchoredPosition.y - 50.0f;
  // The callbacks copy the handle because this coroutine has already ended when they run.
  eng::ui::UiTweens::AnchorPosY(rect, down, 1.0f).OnComplete([banner] {
    eng::Tweens::DelayedCall(0.2f, [banner] {
      if (banner) eng::Destroy(banner.Get());
    });
  });
}

void UIManager::ShowAlertText(const std::string& Message, float WaitTime) {
  eng::GameObject* alert = eng::Instantiate(AlertText, gameObject());
  if (!alert) return;  // logged
  alert->SetActive(true);
  // Each alert keeps its own animator, so overlapping alerts hide their own clones.
  eng::Animator* animator = alert->GetComponent<eng::Animator>();
  AlertTextAnim = animator;
  if (auto* text = alert->GetComponentInChildren<eng::ui::Text>(true)) text->text = Message;
  if (animator) animator->Play("ShowAlertText");
  StartCoroutine(AlertSequence(alert, animator, WaitTime));
}

eng::Sequence UIManager::AlertSequence(H<eng::GameObject> alert, H<eng::Animator> animator, float waitTime) {
  co_await eng::WaitGameSeconds{waitTime};
  if (animator) animator->Play("HideAlertText");
  // This second passes even without an animator, so every alert lasts waitTime plus 1 s.
  co_await eng::WaitGameSeconds{1.0f};
  if (alert) eng::Destroy(alert.Get());
}

// ---- the turn-around warning -------------------------------------------------------------

eng::Sequence UIManager::ShowWarning() {
  // Held as a handle, because the final wait tests it over many frames and the turret may be
  // destroyed meanwhile.
  H<eng::GameObject> turret = BattleHooks::Turret();
  // YawOf gives 0 to 360, so yaws from 0 to just under 100 warn, while 100 and above, 350
  // included, count as facing the enemies.
  if (!turret || YawOf(*turret) >= kFacingYaw) co_return;
  if (!WarningObject) co_return;
  if (BattleHooks::IsOnBoarding() && RemoteConfigLoader::IsRevampMode()) {
    WarningObject->gameObject()->SetActive(false);
    co_return;
  }
  WarningObject->gameObject()->SetActive(true);
  // Three pulses of 0.7 s. The yaw is not read during them, so once shown the warning stays for at
  // least 2.1 s even if the turret turns sooner.
  for (int pulse = 0; pulse < 3; ++pulse) {
    if (!WarningObject) co_return;
    eng::Tweens::Scale(WarningObject->transform(), 1.5f, 0.35f);
    co_await eng::WaitGameSeconds{0.35f};
    if (!WarningObject) co_return;
    eng::Tweens::Scale(WarningObject->transform(), 1.0f, 0.35f);
    co_await eng::WaitGameSeconds{0.35f};
  }
  // Ends with the turret too: a weapon gone leaves nothing to turn.
  co_await eng::WaitWhile{[&turret] { return turret && YawOf(*turret) < kFacingYaw; }};
  if (WarningObject) WarningObject->gameObject()->SetActive(false);
}

void UIManager::OnWarningButtonClick() {
  eng::GameObject* turret = BattleHooks::Turret();
  if (!turret) return;
  // Control is off for the whole 0.5 s turn, so that it does not compete with the tween. The new
  // rotation is stored before control comes back; keep that order.
  BattleHooks::SetWeaponControl(false);
  eng::Tweens::Rotate(turret->transform(), CamOnWarning, 0.5f).OnComplete([] {
    BattleHooks::StoreWeaponRotation();
    BattleHooks::SetWeaponControl(true);
  });
}

// ---- the red flash --------------------------------------------------------------------------

void UIManager::HighlightRed() {
  if (inhighlight || !HighlightImage) return;
  inhighlight = true;
  eng::ui::Image* image = HighlightImage.Get();
  eng::ui::UiTweens::Fade(image, 1.0f, 0.25f);
  // Back to clear right after the fade in: one flash lasts 0.5 s.
  H<UIManager> self = this;
  // The delay equals the length of the fade in, so the two fades follow each other and do not pull
  // on the alpha together. Change both numbers together.
  eng::ui::UiTweens::Fade(image, 0.0f, 0.25f).SetDelay(0.25f).OnComplete([self] {
    if (self) self->inhighlight = false;
  });
}

// ---- coins ----------------------------------------------------------------------------------

void UIManager::ShowStoredCoins() {
  if (CoinValue) CoinValue->text = std::to_string(DataManager::Coins());
}

void UIManager::AddCoins(int Value) {
  CurrentCoins = CoinMath::ClampedSum(CurrentCoins, Value);
  // The store has to change before ShowStoredCoins, which reads the total back from it.
  DataManager::AddCoins(Value);
  ShowStoredCoins();
}

void UIManager::ForceUpdateCoins() {
  CurrentCoins = 0;
  ShowStoredCoins();
}

void UIManager::CoinMutiply(int mul) {
  eng::log::Info("Coin Multiply Called");
  // The product is taken in 64 bits and then clamped, since 3 * 1,000,000,000 would already
  // overflow an int. With 200 earned and mul 3 the count becomes 600, and those 600 go into the
  // store on top of the 200 AddCoins put there.
  CurrentCoins = CoinMath::ClampedSum(0, static_cast<std::int64_t>(mul) * CurrentCoins);
  DataManager::AddCoins(CurrentCoins);
  ShowStoredCoins();
  DataManager::SetCoins(DataManager::Coins());
}

void UIManager::Animate_Coin() {
  // Needed only for its parent, under which the clone has to sit for the target position to be
  // right.
  if (!CoinIndicaterImage) return;
  eng::GameObject* parent = CoinIndicaterImage->gameObject()->parent();
  eng::GameObject* coin = eng::Instantiate(CoinImage, parent);
  if (!coin) return;  // logged
  coin->SetActive(true);
  if (auto* rect = coin->GetComponent<eng::ui::RectTransform>()) {
    if (Coin3d) {
      const glm::vec2 pixels = eng::ui::WorldToScreen(Coin3d->transform().position());
      // Screen pixels divided by the scale factor give interface units: 540 pixels at a factor of
      // 1.5 become 360.
      rect->SetPosition(pixels / eng::Screen::scaleFactor());
    }
    H<eng::Animator> pop = CoinAnim;
    eng::ui::UiTweens::AnchorPos(rect, {-40.0f, 0.0f}, 1.0f).SetEase(eng::Ease::InOutQuart).OnComplete([pop] {
      if (pop) pop->Play("CoinMeterPop");
    });
  }
  // The fade runs from 0.4 s to 0.9 s, so the coin is clear just before its 1 s flight ends.
  if (auto* image = coin->GetComponent<eng::ui::Image>())
    eng::ui::UiTweens::Fade(image, 0.0f, 0.5f).SetDelay(0.4f);
  H<eng::GameObject> clone = coin;
  // Two seconds outlast both flight and fade, and the timer depends on neither, so a clone without
  // a rect or image is removed as well.
  eng::Tweens::DelayedCall(2.0f, [clone] {
    if (clone) eng::Destroy(clone.Get());
  });
}

void UIManager::SetSlider(float FillValue) {
  if (RemoteConfigLoader::IsRevampMode() && SliderFiller) SliderFiller->SetFillAmount(FillValue);
}

// ---- fades ----------------------------------------------------------------------------------

void UIManager::OnFadeIn() {
  if (!FadeObject) return;
  FadeObject->SetActive(true);
  if (auto* animator = FadeObject->GetComponent<eng::Animator>()) animator->Play("FadeIn");
}

void UIManager::OnFadeOut() { StartCoroutine(FadeOutSequence()); }

eng::Sequence UIManager::FadeOutSequence() {
  co_await eng::WaitGameSeconds{2.0f};
  if (FadeObject) FadeObject->SetActive(false);
}

// ---- the cheat and the panels ---------------------------------------------------------------

void UIManager::OnCheatCalled() {
  if (!ischeatcodeenable) return;
  // The clamped sum keeps endless tapping from overflowing the counter.
  k = CoinMath::ClampedSum(k, 1);
  if (k < kCheatTaps) return;
  ShowGameWinPanel(0.0f);
  AddCoins(kCheatCoins);
  eng::AnalyticsService::NewDesignEvent("Cheat Code is used");
}

void UIManager::ShowGameWinPanel(float time) {
  StartCoroutine(PanelDelay(time, true));
  // The flag stays set, so a further win, such as another cheat tap, does not start a second
  // count-up over the first.
  if (!IsProgressionCalled) {
    IsProgressionCalled = true;
    StartCoroutine(ProgressionCountUp());
  }
  // These take effect at once, not after the delay: the battle stops here while only the win
  // screen waits.
  GameManager::IsGameStart = false;
  BattleHooks::SetWeaponControl(false);
}

// Unlike the win, this leaves the battle flag and the weapon control untouched.
void UIManager::ShowGameLosePanel(float time) { StartCoroutine(PanelDelay(time, false)); }

eng::Sequence UIManager::PanelDelay(float time, bool win) {
  co_await eng::WaitGameSeconds{time};
  // The loss is raised even without a GameManager, while the win needs one and looks it up only
  // after the wait.
  if (!win) {
    GameEvents::GameLost();
  } else if (GameManager* gm = GameManager::Instance()) {
    gm->OnGameWin();  // the win screen, as the cheat's callers expect
  }
}

eng::Sequence UIManager::ProgressionCountUp() {
  // Copied at the start, so a change to the field during the count does not shift the numbers
  // midway.
  const float target = ProgressionPersantage;
  if (ProgressionImage) {
    ProgressionImage->SetFillAmount(0.0f);
    eng::ui::UiTweens::FillAmount(ProgressionImage.Get(), target / 100.0f, 2.5f);
  }
  auto show = [this](float value) {
    if (ProgressionText) ProgressionText->text = fmt::format("Boss Fight {}%", value);
  };
  // For a target of 60 the text stands at 50 while the bar fills for 2.5 s, then runs from 50 to
  // 60 in eleven showings 0.05 s apart.
  show(target - 10.0f);
  co_await eng::WaitGameSeconds{2.5f};
  // Counted in whole steps, so the last value shown is the target itself.
  for (int step = 0; step <= 10; ++step) {
    show(step == 10 ? target : target - 10.0f + static_cast<float>(step));
    co_await eng::WaitGameSeconds{0.05f};
  }
}

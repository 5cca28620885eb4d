#pragma once
// The battle's heads-up display in "GamePlay": it starts the battle when Play is pressed (by
// itself one frame after it starts in the level-map and upgradable-cards modes), shows timed
// banners in four colour styles, flashes red when the castle is hit, counts the coins and flies
// coins to the counter, fills the level bar, warns when the turret faces away from the enemies,
// shows alerts, and carries a remotely enabled cheat. Other parts reach it through Instance().
//
// Every field is content, set by the HUD's builder; any widget left unset is skipped. Its tweens
// and waits run on game time, so a pause holds them.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Banner styles, the index into UIManager::ImageColorType.
enum class HighlightedType { Red = 0, Orange = 1, Green = 2, Blue = 3 };

class UIManager : public eng::Component {
 public:
  template <class T>
  using H = eng::Handle<T>;

  // The HUD of the loaded battle, or nullptr.
  static UIManager* Instance();

  // ---- content ---------------------------------------------------------------------------
  // The banner template (an image with a Text child), cloned under HighlightedTextParent (the
  // HUD's object when unset) at the anchored position its builder gives.
  std::string HighlightedText = "HighlightedText";
  H<eng::GameObject> HighlightedTextParent;
  std::vector<glm::vec4> ImageColorType;  // banner background by HighlightedType
  std::vector<glm::vec4> TextColorType;   // banner text: only entry 0 is used
  H<eng::ui::Image> HighlightImage;       // the full-screen red flash
  bool inhighlight = false;               // a flash is running
  H<eng::ui::Text> CoinText;
  H<eng::ui::Text> CoinValue;
  int CurrentCoins = 0;  // coins earned in this battle
  // The coin fly-in: a clone of the CoinImage template starts at the screen point of Coin3d and
  // flies to (-40, 0) under CoinIndicaterImage's parent, then CoinAnim pops.
  std::string CoinImage = "CoinImage";
  H<eng::ui::RectTransform> CoinIndicaterImage;
  H<eng::GameObject> Coin3d;
  H<eng::Animator> CoinAnim;
  H<eng::ui::RectTransform> PlayButtonRect;
  H<eng::ui::RectTransform> UpgradeRect;
  H<eng::GameObject> Joystick;  // shown when the battle starts
  H<eng::ui::RectTransform> WarningObject;
  glm::vec3 CamOnWarning{0.0f, 180.0f, 0.0f};  // degrees: the turret facing the enemies
  H<eng::ui::Image> SliderFiller;              // the level bar's fill
  H<eng::GameObject> FadeObject;               // with an Animator that has "FadeIn"
  std::vector<std::string> WinEmoji;           // sprite names
  std::vector<std::string> LoseEmoji;
  H<eng::ui::Image> WinEmojiImage;
  H<eng::ui::Image> LoseEmojiImage;
  std::vector<H<eng::ui::RectTransform>> Cards;
  std::vector<H<eng::ui::RectTransform>> SelectedCardList;
  H<eng::ui::Image> ProgressionImage;
  H<eng::ui::Text> ProgressionText;
  float ProgressionPersantage = 0;  // the boss-fight progression to count up to, in percent
  bool IsProgressionCalled = false;
  // The alert template (a Text with an Animator that has "ShowAlertText" and "HideAlertText"),
  // cloned under the HUD; AlertTextAnim is the newest clone's animator.
  std::string AlertText = "AlertText";
  H<eng::Animator> AlertTextAnim;
  bool ischeatcodeenable = false;
  int k = 0;  // cheat taps

  // The current level plus one: 0 during the very first battle.
  static int CurrentLevelNumber();
  // The player's coins, read and written straight through the progress store.
  static int Coins();
  static void SetCoins(int value);

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  // Starts the battle: the game UI and joystick, the menus away, the click, then the defence card
  // offer (or, on a level already attempted outside the wave-level mode, the battle at once).
  // Does nothing more while onboarding runs: onboarding starts the battle itself.
  void PlayButton();
  // Message for WaitTime seconds, then it slides down and fades. A type outside the four styles
  // keeps the template's colours.
  void ShowHighlightedText(const std::string& Message, float WaitTime, int type);
  void ShowHighlightedText(const std::string& Message, float WaitTime, HighlightedType type) {
    ShowHighlightedText(Message, WaitTime, static_cast<int>(type));
  }
  // The turn-around warning while the turret's yaw is below 100 degrees; run it owned by the HUD.
  eng::Sequence ShowWarning();
  void OnWarningButtonClick();  // turns the weapon to CamOnWarning (nothing while none exists)
  // A 0.5 s red flash; hits during a flash do not restart it.
  void HighlightRed();
  // Coins earned in battle: this battle's count, the stored coins (clamped) and the counter.
  void AddCoins(int Value);
  void ForceUpdateCoins();          // this battle's count back to 0; the counter shows the stored coins
  void CoinMutiply(int mul);        // multiplies this battle's coins and adds the product to the store
  void Animate_Coin();              // a coin flies from Coin3d's screen point to the counter
  void SetSlider(float FillValue);  // the level bar's fill, 0..1, in the revamp mode only
  void HideMenus();                 // the play button and the upgrade panel slide away over 1 s
  void ShowMenus();                 // and back
  // An alert clone for WaitTime seconds; it plays its hide state, then goes 1 s later.
  void ShowAlertText(const std::string& Message, float WaitTime);
  void OnFadeIn();   // shows FadeObject and plays its "FadeIn"
  void OnFadeOut();  // hides FadeObject 2 s later
  // The hidden cheat: when enabled remotely, every tap from the 15th wins the level and pays 10000.
  void OnCheatCalled();
  // Game seconds, then the win (GameManager::OnGameWin) or the loss (GameEvents::GameLost).
  void ShowGameWinPanel(float time);
  void ShowGameLosePanel(float time);

  // The turret's yaw read as 0..360 degrees.
  static float YawOf(const eng::GameObject& turret);

 private:
  eng::Sequence StartSequence();
  eng::Sequence BannerSequence(H<eng::GameObject> banner, float waitTime);
  eng::Sequence AlertSequence(H<eng::GameObject> alert, H<eng::Animator> animator, float waitTime);
  eng::Sequence PanelDelay(float time, bool win);
  eng::Sequence ProgressionCountUp();
  eng::Sequence FadeOutSequence();
  void ShowStoredCoins();
  void MoveMenus(float playY, float upgradeY);
};

/*
 * Runs a real UIManager on a small HUD built in code and checks what it does frame by frame. The
 * fixture registers templates, Build() wires the widgets and subscribes recorders to the game
 * events, and each test then calls a HUD method, steps frames and reads widgets, events or the
 * coin balance. Tests that loop over cases reset the engine, reopen the in-memory store and set
 * the mode flags before building again, because the flags and hooks are static and the HUD acts on
 * them once it runs. Frame counts stand for time at 60 frames a second.
 */
#include "core/UIManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "core/AudioManager.h"
#include "core/BattleHooks.h"
#include "core/CurrencyEvents.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "platform/animation/AnimatorController.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"

namespace {

enum class Mode { LevelMap, UpgradableCards, WaveLevel };

const char* Name(Mode mode) {
  switch (mode) {
    case Mode::LevelMap:
      return "level-map";
    case Mode::UpgradableCards:
      return "upgradable-cards";
    case Mode::WaveLevel:
      return "wave-level";
  }
  return "";
}

// The modes differ only in these three static flags. LevelMap has no flag of its own: it is the
// state with RevampConfig on and the other two off. The flags must be set before the frames in
// which the HUD starts, since they decide whether it presses play by itself.
void SetMode(Mode mode) {
  RemoteConfigLoader::UpgradebaleCards.IsEnabled = mode == Mode::UpgradableCards;
  RemoteConfigLoader::SkardenLevels.IsEnabled = mode == Mode::WaveLevel;
  RemoteConfigLoader::RevampConfig.IsEnabled = mode != Mode::WaveLevel;
}

// A flow controller with its sounds and a HUD holding the widgets the tests read.
class HudTest : public CleanWorld {
 protected:
  // Both pointers are filled by Build(). After an Engine::Reset() they must not be used until
  // Build() has run again.
  GameManager* gm = nullptr;
  UIManager* hud = nullptr;
  std::vector<std::string> events;  // "<event>@<frame>"

  void SetUp() override {
    CleanWorld::SetUp();
    eng::log::SetConsoleEnabled(false);
    eng::Store().OpenInMemory();
    // The names registered here are the ones Build() gives to HighlightedText, AlertText and
    // CoinImage. The banner's own colour matches no entry in ImageColorType, so a test can tell a
    // restyled banner from one left as the template made it.
    eng::Templates::Register({"Banner", [](eng::GameObject& root) {
                                root.AddComponent<eng::ui::RectTransform>()->anchoredPosition = {0, 300};
                                root.AddComponent<eng::ui::Image>()->color = {0.1f, 0.2f, 0.3f, 1};
                                eng::CreateGameObject("Text", &root)->AddComponent<eng::ui::Text>();
                              }});
    eng::Templates::Register({"Coin", [](eng::GameObject& root) {
                                root.AddComponent<eng::ui::RectTransform>();
                                root.AddComponent<eng::ui::Image>();
                              }});
    eng::Templates::Register({"Alert", [](eng::GameObject& root) {
                                root.AddComponent<eng::ui::RectTransform>();
                                root.AddComponent<eng::ui::Text>();
                                auto controller = std::make_shared<eng::AnimatorController>();
                                // The state names are the ones the alert test queries: a clone
                                // sits in the first while shown and in the second once its time is
                                // up.
                                controller->states = {{"ShowAlertText", 0.3f, false, 1, {}},
                                                      {"HideAlertText", 0.3f, false, 1, {}}};
                                root.AddComponent<eng::Animator>()->SetController(controller);
                              }});
  }
  void TearDown() override {
    eng::Templates::Clear();
    CleanWorld::TearDown();
  }

  // Widgets are assigned between BeginBuild and EndBuild, and the recorders subscribe after
  // EndBuild, so `events` holds only what is raised from then on.
  void Build() {
    eng::World::BeginBuild();
    eng::GameObject* flow = eng::CreateGameObject("GameManager");
    gm = flow->AddComponent<GameManager>();
    flow->AddComponent<AudioManager>()->sounds = {{"Click", 1, 1, false, "Click", {}}};
    eng::GameObject* root = eng::CreateGameObject("HUD");
    root->AddComponent<eng::ui::RectTransform>();
    hud = root->AddComponent<UIManager>();
    hud->HighlightedText = "Banner";
    hud->AlertText = "Alert";
    hud->CoinImage = "Coin";
    hud->ImageColorType = {{1, 0, 0, 1}, {1, 0.5f, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    hud->TextColorType = {{1, 1, 1, 1}, {0, 0, 0, 1}};
    // The HUD root ends up with five children: Flash, Coins, Warning, Progression and
    // ProgressionText. The banner test relies on this, as it finds its clones at indexes 5 and 6;
    // adding a widget here shifts them.
    hud->HighlightImage = eng::CreateGameObject("Flash", root)->AddComponent<eng::ui::Image>();
    hud->HighlightImage->color.a = 0;
    hud->CoinValue = eng::CreateGameObject("Coins", root)->AddComponent<eng::ui::Text>();
    eng::GameObject* warning = eng::CreateGameObject("Warning", root);
    hud->WarningObject = warning->AddComponent<eng::ui::RectTransform>();
    warning->SetActive(false);
    hud->ProgressionImage = eng::CreateGameObject("Progression", root)->AddComponent<eng::ui::Image>();
    hud->ProgressionText = eng::CreateGameObject("ProgressionText", root)->AddComponent<eng::ui::Text>();
    eng::World::EndBuild();
    // Builds a recorder that reads the frame count when the event fires, not when it subscribes,
    // giving entries such as "started@2". It keeps `this` and the name pointer, so the fixture and
    // the string literals must outlive the subscription.
    auto at = [this](const char* name) {
      return [this, name] {
        events.push_back(std::string(name) + "@" + std::to_string(eng::Time::frameCount()));
      };
    };
    GameEvents::OnGameStarted.Subscribe(nullptr, at("started"), &kKey);
    GameEvents::OnGameWin.Subscribe(nullptr, at("won"), &kKey);
    GameEvents::OnGameLost.Subscribe(nullptr, at("lost"), &kKey);
    CurrencyEvents::OnCoinsUpdated.Subscribe(nullptr, at("coins"), &kKey);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }

  // Only its address matters: the four subscriptions in Build() pass it as their key.
  static inline const char kKey = 0;
};

TEST_F(HudTest, PlayRoutesToTheCardOfferOrStraightToTheBattle) {
  enum Route { Offer, Start, Nothing };
  struct Case {
    Mode mode;
    bool attempted;  // "LevelAttemp" + the level number set
    bool onboarding;
    bool waveOnboarding;
    Route route;
  };
  // Onboarding blocks play in the three modes. Otherwise the wave-level mode makes the offer
  // whatever the other two flags say, while the two revamp modes go straight to the battle if the
  // level was attempted before or the wave onboarding is on.
  const std::vector<Case> cases = {
      {Mode::LevelMap, false, false, false, Offer},      {Mode::LevelMap, true, false, false, Start},
      {Mode::LevelMap, false, false, true, Start},       {Mode::LevelMap, true, true, false, Nothing},
      {Mode::LevelMap, false, true, false, Nothing},     {Mode::UpgradableCards, false, false, false, Offer},
      {Mode::UpgradableCards, true, false, true, Start}, {Mode::WaveLevel, false, false, false, Offer},
      {Mode::WaveLevel, true, false, false, Offer},      {Mode::WaveLevel, false, false, true, Offer},
      {Mode::WaveLevel, true, true, true, Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.mode)) + (c.attempted ? " attempted" : "") +
                 (c.onboarding ? " onboarding" : "") + (c.waveOnboarding ? " wave-onboarding" : ""));
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    SetMode(c.mode);
    DataManager::SetCurrentLevel(4);  // level number 5; the key of number 4 must not count
    eng::Store().SetInt(c.attempted ? "LevelAttemp5" : "LevelAttemp4", 1);
    int offers = 0;
    // The stub counts the offer and does not call the function it is given, so in the Offer cases
    // the battle stays unstarted and IsGameStart must be false.
    BattleHooks::showCard = [&offers](const std::function<void()>&) { ++offers; };
    BattleHooks::isOnBoarding = [&c] { return c.onboarding; };
    BattleHooks::waveIsOnBoarding = [&c] { return c.waveOnboarding; };
    Build();
    // Pressed before any frame has run, so the automatic press of the revamp modes cannot add a
    // second offer or start.
    hud->PlayButton();
    EXPECT_EQ(offers, c.route == Offer ? 1 : 0);
    EXPECT_EQ(GameManager::IsGameStart, c.route == Start);
  }
}

TEST_F(HudTest, TheRevampModesPressPlayOneFrameAfterTheHudStartsAndTheEmptyOfferStartsAtOnce) {
  for (Mode mode : {Mode::LevelMap, Mode::UpgradableCards, Mode::WaveLevel}) {
    SCOPED_TRACE(Name(mode));
    // The frame count starts over with the reset, which is why each mode can expect its coin event
    // at frame 1. `events` belongs to the fixture and has to be cleared by hand.
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    events.clear();
    SetMode(mode);
    Build();
    Frames(5);
    // The HUD writes the coins back when it starts (frame 1).
    if (mode == Mode::WaveLevel) {
      EXPECT_EQ(events, std::vector<std::string>{"coins@1"});
      hud->PlayButton();  // the launch: no cards to offer, the battle starts at once
      EXPECT_TRUE(GameManager::IsGameStart);
    } else {
      EXPECT_EQ(events, (std::vector<std::string>{"coins@1", "started@2"}));
    }
  }
}

// A flash lasts 30 frames, with alpha peaking halfway. The second hit comes at frame 24: the flash
// is still on at frame 29 and over at frame 30, whereas a restart would have kept it running to
// frame 54. The last hit shows that a new flash can begin once the old one has ended.
TEST_F(HudTest, HitsDuringAFlashDoNotRestartIt) {
  Build();
  Frames(1);
  hud->HighlightRed();
  Frames(15);  // 0.25 s: fully red
  EXPECT_NEAR(hud->HighlightImage->color.a, 1.0f, 1e-3f);
  Frames(9);
  hud->HighlightRed();  // 0.4 s in
  Frames(5);
  EXPECT_TRUE(hud->inhighlight);
  Frames(1);  // 0.5 s: the one flash is over
  EXPECT_FALSE(hud->inhighlight);
  EXPECT_FLOAT_EQ(hud->HighlightImage->color.a, 0.0f);
  hud->HighlightRed();
  Frames(6);
  EXPECT_TRUE(hud->inhighlight);
  EXPECT_GT(hud->HighlightImage->color.a, 0.0f);
}

TEST_F(HudTest, TheCheatPaysFromTheFifteenthTapAndWins) {
  struct Case {
    const char* value;
    bool on;
  };
  // Of these values only "1" switches the cheat on. "15abc" guards against a lenient parse that
  // would accept leading digits.
  for (const Case c : {Case{"1", true}, Case{"0", false}, Case{"yes", false}, Case{"15abc", false}}) {
    SCOPED_TRACE(c.value);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    events.clear();
    // Supplied after the reset and before Build(), so the record is in place when the HUD starts
    // and reads it.
    eng::Pallimor::SetRemoteRecords({{"AnalyticsService", {{"IsCheatCode", c.value}}}});
    Build();
    Frames(3);
    EXPECT_EQ(hud->ischeatcodeenable, c.on);
    // Fourteen taps pay nothing. The fifteenth and each one after it pays 10000, so the sixteenth
    // brings the balance to 20000.
    for (int tap = 1; tap <= 14; ++tap) hud->OnCheatCalled();
    EXPECT_EQ(DataManager::Coins(), 0);
    hud->OnCheatCalled();
    EXPECT_EQ(DataManager::Coins(), c.on ? 10000 : 0);
    hud->OnCheatCalled();
    EXPECT_EQ(DataManager::Coins(), c.on ? 20000 : 0);
    EXPECT_EQ(hud->CoinValue->text, c.on ? "20000" : "");
    int designEvents = 0;
    // Each paying tap reports one design event, hence 2. The case with the cheat on runs first, so
    // the zeros expected later also show that the call record starts over with each case.
    for (const auto& call : eng::Pallimor::Calls())
      designEvents += call["op"] == "NewDesignEvent" && call["args"]["eventName"] == "Cheat Code is used";
    EXPECT_EQ(designEvents, c.on ? 2 : 0);
    // Leaves time for the win to arrive. Two paying taps must still give a single win event.
    Frames(40);
    // A win, not the lose screen.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.starts_with("won"); }),
              c.on ? 1 : 0);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.starts_with("lost"); }),
              0);
  }
}

TEST_F(HudTest, TheWarningShowsWhileTheTurretFacesAwayAndEndsWithTheTurret) {
  struct Case {
    float startYaw;
    bool shown;
  };
  // The limit is 100 degrees and is itself outside: 30 shows the warning, 100 and 120 do not. A
  // yaw of -90 is the same turn as 270, so it lies past the limit too.
  for (const Case c : {Case{120.0f, false}, Case{100.0f, false}, Case{30.0f, true}, Case{-90.0f, false}}) {
    SCOPED_TRACE(c.startYaw);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    SetMode(Mode::WaveLevel);  // no auto-start
    Build();
    eng::GameObject* turret = eng::CreateGameObject("Turret");
    turret->transform().SetLocalEulerAngles({0, c.startYaw, 0});
    // The hook reads through a handle so that it returns null once the turret is destroyed; a raw
    // pointer would dangle in the last part of this test.
    eng::Handle<eng::GameObject> handle = turret;
    BattleHooks::turret = [&handle] { return handle.Get(); };
    hud->StartCoroutine(hud->ShowWarning());
    // Checked before any frame runs: the coroutine decides whether to show the warning in its
    // first stretch, inside StartCoroutine.
    EXPECT_EQ(hud->WarningObject->gameObject()->activeSelf(), c.shown);
    Frames(60);
    EXPECT_EQ(hud->WarningObject->gameObject()->activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_GT(hud->WarningObject->transform().localScale.x, 1.0f);  // pulsing
    // 200 frames, about 3.3 s, have now passed, against 2.1 s of pulsing. The scale is back at 1
    // but the warning stays, because its end depends on the turret's angle and not on the pulses.
    Frames(140);                                                    // three pulses of 0.7 s are over
    EXPECT_FLOAT_EQ(hud->WarningObject->transform().localScale.x, 1.0f);
    EXPECT_TRUE(hud->WarningObject->gameObject()->activeSelf());
    // Half a degree below the limit keeps the warning up; reaching 100 hides it within two frames.
    turret->transform().SetLocalEulerAngles({0, 99.5f, 0});
    Frames(2);
    EXPECT_TRUE(hud->WarningObject->gameObject()->activeSelf());
    turret->transform().SetLocalEulerAngles({0, 100.0f, 0});
    Frames(2);
    EXPECT_FALSE(hud->WarningObject->gameObject()->activeSelf());

    // Shown again, then the turret goes: the warning goes with it.
    turret->transform().SetLocalEulerAngles({0, 10.0f, 0});
    hud->StartCoroutine(hud->ShowWarning());
    // 2.5 s is longer than the three pulses, so the coroutine is past them and watching the turret
    // when it is destroyed.
    Frames(150);
    ASSERT_TRUE(hud->WarningObject->gameObject()->activeSelf());
    eng::Destroy(turret);
    Frames(2);
    EXPECT_FALSE(hud->WarningObject->gameObject()->activeSelf());
  }
}

TEST_F(HudTest, TheBossFightCountUpWritesTheShortestDecimals) {
  struct Case {
    float percent;
    const char* first;
    const char* last;
  };
  // The count starts ten points below the target and goes up by one, so 97.5 runs from 87.5 to
  // 97.5 in eleven texts. Whole numbers carry no decimal part: "90%", not "90.0%".
  for (const Case c : {Case{100.0f, "Boss Fight 90%", "Boss Fight 100%"},
                       Case{97.5f, "Boss Fight 87.5%", "Boss Fight 97.5%"}}) {
    SCOPED_TRACE(c.percent);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    SetMode(Mode::WaveLevel);
    Build();
    hud->ProgressionPersantage = c.percent;
    hud->ShowGameWinPanel(5.0f);
    EXPECT_FALSE(GameManager::IsGameStart);
    EXPECT_EQ(hud->ProgressionText->text, c.first);
    // The fill runs before the count-up, so the text is checked again only after the further 60
    // frames. Eleven steps need 0.55 s, or 33 frames, which leaves a margin.
    Frames(150);  // 2.5 s, the fill is full
    EXPECT_FLOAT_EQ(hud->ProgressionImage->fillAmount(), c.percent / 100.0f);
    Frames(60);  // eleven steps of 0.05 s
    EXPECT_EQ(hud->ProgressionText->text, c.last);
  }
}

TEST_F(HudTest, BannersTakeTheirStyleThenSlideAwayAndGo) {
  Build();
  hud->ShowHighlightedText("Boss is Coming", 1.0f, HighlightedType::Green);
  // Style 7 is beyond the four image colours set in Build(), so this banner must keep the
  // template's colour instead of reading past the list.
  hud->ShowHighlightedText("Odd", 1.0f, 7);
  // Five widgets from Build() plus the two banners, which are appended in call order.
  ASSERT_EQ(hud->gameObject()->childCount(), 7);
  eng::GameObject* green = hud->gameObject()->GetChild(5);
  eng::GameObject* odd = hud->gameObject()->GetChild(6);
  EXPECT_EQ(green->GetComponentInChildren<eng::ui::Text>()->text, "Boss is Coming");
  EXPECT_EQ(green->GetComponent<eng::ui::Image>()->color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(green->GetComponentInChildren<eng::ui::Text>()->color, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(odd->GetComponent<eng::ui::Image>()->color, glm::vec4(0.1f, 0.2f, 0.3f, 1));  // the template's
  EXPECT_FLOAT_EQ(green->transform().localScale.x, 0.0f);
  eng::Handle<eng::GameObject> banner = green;
  // The banner grows from scale 0 to 1 in 0.35 s, which is 21 frames; one more allows for
  // rounding.
  Frames(22);  // 0.35 s
  EXPECT_FLOAT_EQ(banner->transform().localScale.x, 1.0f);
  // 22 + 38 frames make up the 1 s passed as the duration. The next 60 are the slide, which lowers
  // the banner from the template's 300 to 250 while fading it out.
  Frames(38 + 60);  // the wait and the slide
  ASSERT_TRUE(banner);
  EXPECT_FLOAT_EQ(banner->GetComponent<eng::ui::RectTransform>()->anchoredPosition.y, 250.0f);
  EXPECT_FLOAT_EQ(banner->GetComponent<eng::ui::Image>()->color.a, 0.0f);
  // The banner outlives its slide by 0.2 s, so it still exists at the check above and the handle
  // reads empty only here.
  Frames(13);  // 0.2 s later
  EXPECT_FALSE(banner);
}

// AlertTextAnim holds just the latest clone. When the first alert's second is up, the field
// already points at the second alert, so hiding through the field would close the wrong one. Each
// alert has to remember its own animator.
TEST_F(HudTest, OverlappingAlertsEachHideTheirOwnClone) {
  Build();
  hud->ShowAlertText("first", 1.0f);
  eng::Handle<eng::Animator> first = hud->AlertTextAnim;
  hud->ShowAlertText("second", 3.0f);
  eng::Handle<eng::Animator> second = hud->AlertTextAnim;
  ASSERT_TRUE(first && second && first != second);
  Frames(61);
  EXPECT_TRUE(first->IsInState("HideAlertText"));
  EXPECT_TRUE(second->IsInState("ShowAlertText"));
  // After about 2 s the first clone has played its hide state and is gone, while the second still
  // has a second of its 3 s left.
  Frames(61);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
}

TEST_F(HudTest, AFlyingCoinLandsBesideTheCounterPopsItAndGoes) {
  Build();
  eng::GameObject* counter = eng::CreateGameObject("Counter", hud->gameObject());
  counter->AddComponent<eng::ui::RectTransform>();
  // The icon is the counter's only child, so the flying coin, created beside it under the same
  // parent, is found at index 1.
  eng::GameObject* icon = eng::CreateGameObject("Icon", counter);
  hud->CoinIndicaterImage = icon->AddComponent<eng::ui::RectTransform>();
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->states = {{"Idle", 1, true, 1, {}}, {"CoinMeterPop", 0.25f, false, 1, {}}};
  hud->CoinAnim = icon->AddComponent<eng::Animator>();
  hud->CoinAnim->SetController(controller);
  hud->Animate_Coin();
  ASSERT_EQ(counter->childCount(), 2);
  eng::Handle<eng::GameObject> coin = counter->GetChild(1);
  // The flight takes 60 frames. One frame before the end the counter must still be idle: the pop
  // belongs to the landing, not to the launch.
  Frames(59);
  EXPECT_TRUE(hud->CoinAnim->IsInState("Idle"));
  Frames(1);  // 1 s
  EXPECT_EQ(coin->GetComponent<eng::ui::RectTransform>()->anchoredPosition, glm::vec2(-40, 0));
  EXPECT_TRUE(hud->CoinAnim->IsInState("CoinMeterPop"));
  EXPECT_FLOAT_EQ(coin->GetComponent<eng::ui::Image>()->color.a, 0.0f);  // faded out by 0.9 s
  // The coin is invisible on landing but still exists, since its position and colour were just
  // read. It must be freed within the next second.
  Frames(60);
  EXPECT_FALSE(coin);
}

}  // namespace

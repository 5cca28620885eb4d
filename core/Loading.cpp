/*
 * Fades a full-screen overlay and drives start-up: the overlay shows on waking, waits for the
 * services' init event, has the config loader run its steps, then loads the first scenes by game
 * mode. The object outlives scene loads, which lets its coroutine carry on after the start-up
 * scene is replaced.
 */
#include "core/Loading.h"

#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"
#include "platform/ui/UiTweens.h"

namespace {
// Only the address matters: subscribing and unsubscribing must pass the same one.
const char kInitFinishedKey = 0;
constexpr float kFadeSeconds = 0.15f;
}  // namespace

void Loading::Awake() {
  eng::DontDestroyOnLoad(gameObject());
  Show();
}

void Loading::Start() {
  eng::Pallimor::SubscribeOnInitFinishedEvent(
      this, [this] { LoadAbTests(); }, &kInitFinishedKey);
}

void Loading::Show() { Fade(true); }
void Loading::Hide() { Fade(false); }

void Loading::Fade(bool shown) {
  eng::ui::CanvasGroup* group = _group.Get();
  if (!group) return;
  // Each request runs its own fade; the last to complete decides whether touches are blocked.
  eng::ui::UiTweens::Fade(group, shown ? 1.0f : 0.0f, kFadeSeconds)
      .SetUpdate(true)
      .OnComplete([group, shown] {
        // Both flags change only when the fade completes, so touches still pass during the 0.15 s
        // fade-in and stay blocked during the fade-out.
        group->interactable = shown;
        group->blocksRaycasts = shown;
        if (eng::trace::Enabled()) {
          auto r = eng::trace::Begin("screen");
          r["name"] = "Loading";
          r["shown"] = shown;
          eng::trace::Write(r);
        }
      });
}

void Loading::LoadAbTests() {
  // Unsubscribing first keeps a repeated event from starting a second load.
  eng::Pallimor::UnSubscribeOnInitFinishedEvent(this, &kInitFinishedKey);
  // Init calls this last, after the mode switches it reads are settled.
  auto next = [this] { StartCoroutine(LoadNext()); };
  if (RemoteConfigLoader* loader = RemoteConfigLoader::Instance()) {
    loader->Init(next);
  } else {
    // Without a loader the records keep their defaults; the game still starts.
    eng::log::Error("No RemoteConfigLoader in the start-up scene; using the default records");
    RemoteConfigLoader::GetReleaseConfig();
    next();
  }
}

eng::Sequence Loading::LoadNext() {
  if (!RemoteConfigLoader::IsWaveLevelMode() && !RemoteConfigLoader::IsUpgradableCardsMode()) {
    // The level-map mode: the map replaces the start-up scene and takes it from there.
    eng::SceneManager::LoadScene("LevelMap");
  } else {
    Show();
    auto gamePlay = eng::SceneManager::LoadSceneAsync("GamePlay", eng::LoadSceneMode::Single);
    // The scenery is added only once the battle scene is in, because a Single load replaces the
    // scenes already loaded.
    co_await eng::WaitUntil{[&gamePlay] { return gamePlay->isDone(); }};
    auto visuals = eng::SceneManager::LoadSceneAsync("GameVisuals", eng::LoadSceneMode::Additive);
    co_await eng::WaitUntil{[&visuals] { return visuals->isDone(); }};
    Hide();
    UIEvents::ShowMainMenu();
  }
  co_await eng::WaitGameSeconds{time};
}

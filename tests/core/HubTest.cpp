// Every raise operation of the five hubs: it raises its own event with its payload, writes one
// trace record naming hub and event even with nobody listening, and its event is cleared by a
// reset.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "core/CardEvents.h"
#include "core/ChestEvents.h"
#include "core/CurrencyEvents.h"
#include "core/GameEvents.h"
#include "core/TraceValue.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace {

using Json = nlohmann::ordered_json;

// One raise operation with all that its checks need. The event's parameter types are hidden behind
// plain callables, so events of different signatures fit in one vector. hub and name must match
// the trace and the error log letter for letter.
struct HubRow {
  std::string hub;
  std::string name;
  std::function<void()> raise;
  // The payload as TraceValue renders it, one element for each event argument: EnemyDefeated(3,
  // 10) gives [3, 10], an event without arguments gives [].
  Json args;
  // Subscribes a handler that counts its calls and keeps its payload as traced.
  std::function<void(int* calls, Json* payload)> listen;
  std::function<int()> count;
  // Subscribes a handler of owner that throws "boom".
  std::function<void(const eng::Object* owner)> listenThrowing;
};

// Owns a hub handler that fails.
struct Banner : eng::Component {};

// Takes the parameter types from the event, so both handlers get a matching signature. The
// closures hold the event by reference, so it must outlive the row, as the hubs' static members
// do.
template <class... A>
HubRow Row(std::string hub, std::string name, Event<A...>& event, std::function<void()> raise, Json args) {
  // The caller's counter doubles as the subscription key. The handler writes through both pointers
  // at each later raise, so the two variables must not be gone while it can still be called.
  auto listen = [&event](int* calls, Json* payload) {
    event.Subscribe(
        nullptr,
        [calls, payload](A... values) {
          // The array is started afresh for each call, so payload shows the latest raise alone.
          // The fold then appends the arguments from left to right, and with none of them leaves
          // [].
          ++*calls;
          *payload = Json::array();
          (payload->push_back(TraceValue(values)), ...);
        },
        calls);
  };
  auto listenThrowing = [&event](const eng::Object* owner) {
    // Being static, the key keeps its address after this lambda returns. Rows with the same
    // parameter types share it without a clash, since each subscribes to its own event.
    static const int key = 0;
    event.Subscribe(
        owner, [](A...) { throw std::runtime_error("boom"); }, &key);
  };
  // Aggregate initialisation: the values must stand in the order in which HubRow declares its
  // fields.
  return {std::move(hub),  std::move(name), std::move(raise),
          std::move(args), listen,          [&event] { return event.Count(); },
          listenThrowing};
}

// The table that both loops over the hubs walk. An operation is checked only if it has a row, so a
// new one must be added here. Operations without arguments are passed as they are; the others are
// wrapped in a lambda that fixes the arguments listed in the last column.
std::vector<HubRow> Rows() {
  // The nulls are typed because CardOrBooster takes either kind of pointer. Both trace as null.
  DeckCardInstance* noCard = nullptr;
  CardScriptable* noBooster = nullptr;
  // The lambdas below capture these lists by copy, because the rows outlive the locals of this
  // function.
  const std::vector<CardScriptable*> boosters{noBooster, noBooster};
  const std::vector<CardOrBooster> mixed{noCard, noBooster};
  const Json empty = Json::array();
  // The outer array is the argument list, the inner one the single vector argument with its two
  // null entries. Two separate null arguments would be [null, null].
  const Json nulls = Json::parse("[[null, null]]");
  using G = GameEvents;
  using U = UIEvents;
  using C = CardEvents;
  using H = ChestEvents;
  return {
      Row("GameEvents", "OnReturnToMap", G::OnReturnToMap, G::ReturnToMap, empty),
      Row(
          "GameEvents", "InGameMessage", G::InGameMessage, [] { G::ShowInGameMessage("Wave 3"); },
          Json::array({"Wave 3"})),
      Row("GameEvents", "OnGameStarted", G::OnGameStarted, G::GameStarted, empty),
      Row(
          "GameEvents", "OnEnemyDefeated", G::OnEnemyDefeated, [] { G::EnemyDefeated(3, 10); },
          Json::array({3, 10})),
      Row("GameEvents", "OnGameWin", G::OnGameWin, G::GameWon, empty),
      Row("GameEvents", "OnGameLost", G::OnGameLost, G::GameLost, empty),
      Row("GameEvents", "OnCastleDamageTaken", G::OnCastleDamageTaken, G::CastleDamageTaken, empty),

      Row("UIEvents", "OnMainMenuShow", U::OnMainMenuShow, U::ShowMainMenu, empty),
      Row("UIEvents", "OnShowSettings", U::OnShowSettings, U::ShowSettings, empty),
      Row("UIEvents", "OnHideSettings", U::OnHideSettings, U::HideSettings, empty),
      Row("UIEvents", "OnGameUIShow", U::OnGameUIShow, U::ShowGameUI, empty),
      Row("UIEvents", "OnUpgradedIncremental", U::OnUpgradedIncremental, U::UpgradedIncremental, empty),
      Row("UIEvents", "OnOnboardingShow", U::OnOnboardingShow, U::ShowOnboarding, empty),
      Row(
          "UIEvents", "OnShowBoosterSelection", U::OnShowBoosterSelection,
          [boosters] { U::ShowBoosterSelection(boosters); }, nulls),
      Row(
          "UIEvents", "OnMysteryLoot", U::OnMysteryLoot, [] { U::ShowOnMysteryLoot([] {}); },
          Json::array({nullptr})),
      Row("UIEvents", "OnHideBooster", U::OnHideBooster, U::HideBoosterSelect, empty),
      Row(
          "UIEvents", "OnShowCardAnimationScreen", U::OnShowCardAnimationScreen,
          [mixed] { U::ShowCardAnimationScreen(mixed); }, nulls),
      Row("UIEvents", "OnShowReturnToMainTutorial", U::OnShowReturnToMainTutorial,
          U::ShowReturnToMainTutorial, empty),
      Row("UIEvents", "OnShowChestTutorialPartThree", U::OnShowChestTutorialPartThree,
          U::ShowChestTutorialPartThree, empty),
      Row("UIEvents", "OnShowGoToDeckTutorial", U::OnShowGoToDeckTutorial, U::ShowGoToDeckTutorial, empty),

      Row("CardEvents", "OnSelectionChanged", C::OnSelectionChanged, C::ShowOnSelectionChanged, empty),
      Row(
          "CardEvents", "OnStatsPopup", C::OnStatsPopup, [] { C::ShowOnStatsPopup(nullptr); },
          Json::array({nullptr})),
      Row(
          "CardEvents", "OnXPChanged", C::OnXPChanged, [] { C::ShowOnXPChanged(-25); }, Json::array({-25})),
      Row("CardEvents", "OnLevelUp", C::OnLevelUp, C::ShowOnLevelUp, empty),
      Row(
          "CardEvents", "OnDeckScreen", C::OnDeckScreen, [] { C::ShowOnDeckScreen(true); },
          Json::array({true})),
      Row("CardEvents", "OnLevelUpAnim", C::OnLevelUpAnim, C::ShowOnLevelUpAnim, empty),

      Row(
          "ChestEvents", "OnChestTimerStart", H::OnChestTimerStart, [] { H::ChestTimerStart(2); },
          Json::array({2})),
      Row("ChestEvents", "OnChestOpened", H::OnChestOpened, H::ShowOnChestOpened, empty),
      Row(
          "ChestEvents", "OnChestLoot", H::OnChestLoot, [] { H::ShowOnChestLoot(5); }, Json::array({5})),
      Row(
          "ChestEvents", "OnChestOpening", H::OnChestOpening, [] { H::ShowOnChestOpening(nullptr); },
          Json::array({nullptr})),
      Row(
          "ChestEvents", "OnChestPopup", H::OnChestPopup, [] { H::ShowOnChestPopup(nullptr, 1); },
          Json::array({nullptr, 1})),
      Row(
          "ChestEvents", "OnHasChestToOpen", H::OnHasChestToOpen, [] { H::ShowOnHasChestToOpen(nullptr, 3); },
          Json::array({nullptr, 3})),
      Row("ChestEvents", "OnChestToOpenClosed", H::OnChestToOpenClosed, H::ShowOnChestToOpenClosed, empty),

      Row("CurrencyEvents", "OnCoinsUpdated", CurrencyEvents::OnCoinsUpdated, CurrencyEvents::CoinsUpdated,
          empty),
  };
}

class HubTest : public CleanWorld {};

TEST_F(HubTest, EachRaiseCallsItsEventTracesItAndIsClearedByReset) {
  for (const HubRow& row : Rows()) {
    SCOPED_TRACE(row.hub + "." + row.name);
    // The fixture resets only around the whole test, so each row clears the handlers and counters
    // left by the row before.
    eng::Engine::Reset();
    TraceRecorder trace;
    Json expected;
    // The JSON type keeps insertion order and compares it too, so these keys must be assigned in
    // the order in which the trace writes them.
    expected["f"] = 0;
    expected["k"] = "event";
    expected["hub"] = row.hub;
    expected["name"] = row.name;
    expected["args"] = row.args;

    row.raise();  // nobody listens yet: traced all the same
    int calls = 0;
    Json payload;
    row.listen(&calls, &payload);
    row.raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(payload, row.args);
    // Two equal records, one from the raise without listeners and one from the raise with a
    // listener: subscribing changes nothing in the trace.
    EXPECT_EQ(trace.OfKind("event"), (std::vector<Json>{expected, expected}));

    // The counting handler is still subscribed at this point, so a count of 0 shows that the reset
    // removed it.
    eng::Engine::Reset();
    EXPECT_EQ(row.count(), 0);
  }
}

// Raising the event only hands the callback on. With no listener it is dropped uncalled, and a
// listener may keep a copy and call it later, as kept does here.
TEST_F(HubTest, MysteryLootCallbackIsOnlyCalledByAListener) {
  int closed = 0;
  UIEvents::ShowOnMysteryLoot([&closed] { ++closed; });
  EXPECT_EQ(closed, 0);

  std::function<void()> kept;
  UIEvents::OnMysteryLoot.Subscribe(
      nullptr, [&kept](const std::function<void()>& onClosed) { kept = onClosed; }, &kept);
  UIEvents::ShowOnMysteryLoot([&closed] { ++closed; });
  EXPECT_EQ(closed, 0);
  kept();  // the reward screen closes
  EXPECT_EQ(closed, 1);
}

TEST(TraceValue, PayloadObjectsAreNullOrTheirType) {
  // The pointers made from this int have a type that does not match it, so they may be compared
  // with null but never dereferenced. TraceValue has to take the type name from the pointer's
  // static type.
  int somewhere = 0;
  auto* loot = reinterpret_cast<ChestLoot*>(&somewhere);  // only its address is read
  auto* booster = reinterpret_cast<CardScriptable*>(&somewhere);
  EXPECT_EQ(TraceValue(loot), Json::parse(R"({"type":"ChestLoot"})"));
  EXPECT_EQ(TraceValue(static_cast<ChestLoot*>(nullptr)), Json(nullptr));
  EXPECT_EQ(TraceValue(std::vector<CardOrBooster>{static_cast<DeckCardInstance*>(nullptr), booster}),
            Json::parse(R"([null, {"type":"CardScriptable"}])"));
}

}  // namespace

TEST_F(HubTest, AThrowingHandlerIsLoggedWithItsHubEventAndOwnerAndTheRaiseGoesOn) {
  for (const HubRow& row : Rows()) {
    SCOPED_TRACE(row.hub + "." + row.name);
    eng::Engine::Reset();
    eng::log::Capture log;
    // The throwing handler is subscribed before the counting one. calls can reach 1 only if the
    // raise goes on past the exception.
    row.listenThrowing(eng::CreateGameObject("Banner")->AddComponent<Banner>());
    int calls = 0;
    Json payload;
    row.listen(&calls, &payload);
    row.raise();
    EXPECT_EQ(calls, 1);
    // An ASSERT, because back() below needs an entry to exist. For OnGameWin the text starts with
    // "GameEvents.OnGameWin handler of".
    ASSERT_EQ(log.Count(eng::log::Level::Error), 1);
    EXPECT_EQ(
        log.Entries().back().text,
        row.hub + "." + row.name + " handler of (anonymous namespace)::Banner on \"Banner\" failed: boom");
  }
}

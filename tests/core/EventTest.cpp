/*
 * Checks how Event handles its subscriptions, mainly through GameEvents::OnGameWin. Listener
 * components write their names into one list owned by the fixture, and a raise is judged by the
 * names in that list and their order. A table runs each scenario twice with a frame in between,
 * which separates what a change does to the raise in progress from what it does to the next. The
 * remaining tests cover the count and handlers identified by owner and key.
 */
#include "core/Event.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "core/GameEvents.h"
#include "platform/scene/World.h"

namespace {

struct Listener : eng::Component {
  std::string name;
  // Points at the fixture's list and must be set before the first raise, as Make does, because
  // OnWin uses it unchecked.
  std::vector<std::string>* calls = nullptr;
  std::function<void()> onCall;  // done once, during the first call

  void OnWin() {
    calls->push_back(name);
    // The exchange empties onCall before running it. A nested raise that reaches this listener
    // again then only records the name; otherwise it would recurse without end.
    if (onCall) std::exchange(onCall, nullptr)();
  }
  void OnWinAlt() { calls->push_back(name + "'"); }
};

class EventTest : public CleanWorld {
 protected:
  void SetUp() override {
    // The reset has to come first, as it clears the world that the new listeners are about to
    // join.
    CleanWorld::SetUp();
    a_ = Make("a");
    b_ = Make("b");
    c_ = Make("c");
  }

  Listener* Make(const std::string& name) {
    auto* l = eng::CreateGameObject(name)->AddComponent<Listener>();
    l->name = name;
    l->calls = &calls;
    return l;
  }

  // Sub and Unsub must name the same method, since owner and method together identify a handler.
  static void Sub(Listener* l) { GameEvents::OnGameWin.Subscribe(l, &Listener::OnWin); }
  static void Unsub(Listener* l) { GameEvents::OnGameWin.Unsubscribe(l, &Listener::OnWin); }

  // Raises OnGameWin through its hub and returns who was called, in order.
  std::string Raise() {
    calls.clear();
    GameEvents::GameWon();
    std::string out;
    // Puts a space before every name but the first, so no calls at all give an empty string.
    for (const auto& call : calls) out += (out.empty() ? "" : " ") + call;
    return out;
  }

  std::vector<std::string> calls;
  Listener* a_ = nullptr;
  Listener* b_ = nullptr;
  Listener* c_ = nullptr;
};

struct RaiseCase {
  const char* what;
  std::function<void(Listener* a, Listener* b, Listener* c)> setUp;
  const char* firstRaise;
  const char* nextRaise;  // after a frame, so destroyed objects are freed
};

TEST_F(EventTest, SubscriptionsAndChangesDuringARaise) {
  using L = Listener;
  const RaiseCase cases[] = {
      {"subscription order", [](L* a, L* b, L* c) { Sub(a), Sub(b), Sub(c); }, "a b c", "a b c"},
      {"subscribed twice runs twice", [](L* a, L* b, L*) { Sub(a), Sub(b), Sub(a); }, "a b a", "a b a"},
      {"remove takes out the last", [](L* a, L* b, L*) { Sub(a), Sub(b), Sub(a), Unsub(a); }, "a b", "a b"},
      {"removing what is not subscribed does nothing",
       [](L* a, L* b, L* c) {
         // Two near misses: an owner that never subscribed, and a subscribed owner with a method
         // that was not.
         Sub(a), Sub(b), Unsub(c);
         GameEvents::OnGameWin.Unsubscribe(a, &Listener::OnWinAlt);
       },
       "a b", "a b"},
      {"another method of the same owner is another handler",
       [](L* a, L*, L*) {
         Sub(a);
         GameEvents::OnGameWin.Subscribe(a, &Listener::OnWinAlt);
         Unsub(a);
       },
       "a'", "a'"},
      {"destroyed owner is skipped",
       [](L* a, L* b, L* c) {
         Sub(a), Sub(b), Sub(c);
         // Destroyed before the first raise and not yet freed by a frame, so the owner's state
         // alone must keep b out.
         eng::Destroy(b->gameObject());
       },
       "a c", "a c"},
      {"added during a raise first runs at the next",
       [](L* a, L* b, L* c) {
         Sub(a), Sub(b);
         a->onCall = [c] { Sub(c); };
       },
       "a b", "a b c"},
      {"removed during a raise still runs in it",
       [](L* a, L* b, L*) {
         Sub(a), Sub(b);
         // A raise goes on with the handlers it started with, so b still gets this call and is
         // gone from the next.
         a->onCall = [b] { Unsub(b); };
       },
       "a b", "a"},
      {"a handler removing itself",
       [](L* a, L* b, L*) {
         Sub(a), Sub(b);
         a->onCall = [a] { Unsub(a); };
       },
       "a b", "b"},
      {"owner destroyed during a raise is skipped",
       [](L* a, L* b, L* c) {
         Sub(a), Sub(b), Sub(c);
         // Unlike a removed handler, one whose owner is destroyed is skipped even in the raise in
         // progress.
         a->onCall = [b] { eng::Destroy(b->gameObject()); };
       },
       "a c", "a c"},
      {"nested raise", [](L* a, L* b, L*) { Sub(a), Sub(b), a->onCall = [] { GameEvents::GameWon(); }; },
       "a a b b", "a b"},
      {"nested raise after a removal skips the removed one",
       [](L* a, L* b, L*) {
         Sub(a), Sub(b);
         // The outer raise calls a, the nested one finds only a, then the outer one goes on to b:
         // "a a b".
         a->onCall = [b] {
           Unsub(b);
           GameEvents::GameWon();
         };
       },
       "a a b", "a"},
      {"nested raise after an add calls the added one",
       [](L* a, L* b, L* c) {
         Sub(a), Sub(b);
         // The nested raise already sees c and gives "a b c" between the outer a and b; the outer
         // raise never reaches c.
         a->onCall = [c] {
           Sub(c);
           GameEvents::GameWon();
         };
       },
       "a a b c b", "a b c"},
      {"cleared during a raise",
       [](L* a, L* b, L*) {
         Sub(a), Sub(b);
         a->onCall = [] { GameEvents::OnGameWin.Clear(); };
       },
       "a b", ""},
  };
  for (const RaiseCase& k : cases) {
    SCOPED_TRACE(k.what);
    // The fixture's own SetUp covers only the first row, so each row rebuilds the world by hand.
    // The listener pointers are replaced by this and must be read afterwards.
    TearDown();
    SetUp();
    k.setUp(a_, b_, c_);
    EXPECT_EQ(Raise(), k.firstRaise);
    eng::Engine::Frame();
    EXPECT_EQ(Raise(), k.nextRaise);
  }
}

TEST_F(EventTest, CountLeavesOutRemovedAndDestroyedOnes) {
  // Four subscriptions, c counted twice. Removing one c and destroying a leaves b and the other c,
  // which is 2, with no frame needed.
  Sub(a_), Sub(b_), Sub(c_), Sub(c_);
  EXPECT_EQ(GameEvents::OnGameWin.Count(), 4);
  Unsub(c_);
  eng::Destroy(a_->gameObject());
  EXPECT_EQ(GameEvents::OnGameWin.Count(), 2);
  // Removed during a raise: gone from the count at once, though it still runs in that raise.
  b_->onCall = [this] {
    Unsub(c_);
    EXPECT_EQ(GameEvents::OnGameWin.Count(), 1);
  };
  EXPECT_EQ(Raise(), "b c");
  EXPECT_EQ(GameEvents::OnGameWin.Count(), 1);
}

TEST_F(EventTest, CallablesAreRemovedByOwnerAndKey) {
  Event<int, int>& event = GameEvents::OnEnemyDefeated;
  std::vector<std::string> got;
  auto record = [&got](std::string tag) {
    return [&got, tag = std::move(tag)](int defeated, int total) {
      got.push_back(tag + std::to_string(defeated) + "/" + std::to_string(total));
    };
  };
  // Both hold the same number; a key is told apart by its address.
  const int keyOne = 0, keyTwo = 0;
  event.Subscribe(a_, record("a1:"), &keyOne);
  event.Subscribe(a_, record("a2:"), &keyTwo);
  event.Subscribe(b_, record("b1:"), &keyOne);
  event.Subscribe(nullptr, record("free:"), &keyOne);
  event.Subscribe(a_, record("a1again:"), &keyOne);

  // Takes out "a1again:" and leaves the older "a1:", which shares its owner and key.
  event.Unsubscribe(a_, &keyOne);  // the last (a, keyOne) only
  event.Unsubscribe(c_, &keyOne);  // never subscribed
  GameEvents::EnemyDefeated(3, 10);
  EXPECT_EQ(got, (std::vector<std::string>{"a1:3/10", "a2:3/10", "b1:3/10", "free:3/10"}));

  got.clear();
  eng::Destroy(a_->gameObject());
  eng::Engine::Frame();
  // A null owner is matched together with its key, so this removes "free:" while b's handler with
  // the same key stays.
  event.Unsubscribe(nullptr, &keyOne);
  GameEvents::EnemyDefeated(4, 10);
  EXPECT_EQ(got, (std::vector<std::string>{"b1:4/10"}));
}

}  // namespace

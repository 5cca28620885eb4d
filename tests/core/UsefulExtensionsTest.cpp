/*
 * Checks the general helpers for objects, waits and lists. The object helpers are called with
 * null, destroyed and inactive entries, and the real-time wait is compared with a game-time wait
 * while the time scale is 0. The random helpers draw from the shared generator, which the tests
 * either script with exact integers or seed, so each expected result can be worked out or
 * repeated.
 */
#include "core/UsefulExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Sequence.h"
#include "platform/scene/World.h"

namespace {

class UsefulExtensionsTest : public CleanWorld {};

TEST_F(UsefulExtensionsTest, SetActiveSkipsMissingAndDestroyedEntries) {
  eng::GameObject* a = eng::CreateGameObject("a");
  eng::GameObject* gone = eng::CreateGameObject("gone");
  eng::GameObject* b = eng::CreateGameObject("b");
  eng::Destroy(gone);
  UsefulExtensions::SetActive(std::vector<eng::GameObject*>{a, nullptr, gone, b}, false);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  // `gone` is destroyed but not yet freed, so it can still be read here. Its untouched flag shows
  // that the entry was skipped, not switched off.
  EXPECT_TRUE(gone->activeSelf());

  eng::Engine::Frame();  // frees `gone`; a handle to it now reads as absent
  UsefulExtensions::SetActive(std::vector<eng::Handle<eng::GameObject>>{a, eng::Handle<eng::GameObject>(), b},
                              true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST(UsefulExtensions, WaitSecondsTruncatesFloatMillis) {
  struct Case {
    float seconds;
    std::int64_t millis;
  };
  // Milliseconds are cut toward zero: 0.0015 s is 1.5 ms and gives 1, and the negative gives -1.
  // NaN counts as 0, and values too large either way are held at 10^17, because converting such a
  // float straight to an integer would be undefined.
  const Case cases[] = {
      {0.5f, 500},
      {0.0015f, 1},
      {-0.0015f, -1},
      {0.009f, 9},  // 8.9999996 ms in double arithmetic, 9 in float
      {0.0f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 100'000'000'000'000'000},
      {1e30f, 100'000'000'000'000'000},
      {-1e30f, -100'000'000'000'000'000},
  };
  for (const Case& k : cases)
    EXPECT_EQ(UsefulExtensions::WaitSeconds(k.seconds).millis, k.millis) << k.seconds;
}

// The wait is taken by value so that it lives in the coroutine's own frame. The result pointer
// must stay valid until the wait ends.
template <class Wait>
eng::Sequence WaitThenRecord(Wait wait, std::int64_t* endedInFrame) {
  co_await wait;
  *endedInFrame = eng::Time::frameCount();
}

TEST_F(UsefulExtensionsTest, WaitSecondsRunsOnWhileTheGameIsPaused) {
  eng::Engine::Frame();
  eng::Time::SetTimeScale(0.0f);
  const std::int64_t started = eng::Time::frameCount();
  std::int64_t realEnded = -1, gameEnded = -1;
  eng::Sequences::StartFree(WaitThenRecord(UsefulExtensions::WaitSeconds(0.5f), &realEnded));
  eng::Sequences::StartFree(WaitThenRecord(eng::WaitGameSeconds{0.5f}, &gameEnded));
  // Half a second is 30 frames: after 29 the real-time wait is still pending, and the 30th ends it
  // even though the time scale is 0. The game-time wait does not end in 100 further frames.
  for (int i = 0; i < 29; ++i) eng::Engine::Frame();
  EXPECT_EQ(realEnded, -1);
  eng::Engine::Frame();
  EXPECT_EQ(realEnded, started + 30);
  for (int i = 0; i < 100; ++i) eng::Engine::Frame();
  EXPECT_EQ(gameEnded, -1);
}

TEST_F(UsefulExtensionsTest, SetTagsRecursiveTagsTheWholeSubtree) {
  eng::GameObject* root = eng::CreateGameObject("root");
  eng::GameObject* a = eng::CreateGameObject("a", root);
  eng::GameObject* a1 = eng::CreateGameObject("a1", a);
  eng::GameObject* a1x = eng::CreateGameObject("a1x", a1);
  eng::GameObject* b = eng::CreateGameObject("b", root);
  eng::GameObject* outside = eng::CreateGameObject("outside");
  a1->SetActive(false);  // inactive ones are tagged too
  UsefulExtensions::SetTagsRecursive(a, "Enemy");
  // A null root is ignored.
  UsefulExtensions::SetTagsRecursive(nullptr, "Enemy");
  for (eng::GameObject* tagged : {a, a1, a1x}) EXPECT_EQ(tagged->tag, "Enemy") << tagged->name;
  for (eng::GameObject* untouched : {root, b, outside})
    EXPECT_EQ(untouched->tag, "Untagged") << untouched->name;
}

TEST_F(UsefulExtensionsTest, GetRandomPicksTheDrawnIndex) {
  const std::vector<std::string> list{"a", "b", "c"};
  eng::SharedRandom().ScriptInts({2, 0});
  EXPECT_EQ(UsefulExtensions::GetRandom(list), "c");
  EXPECT_EQ(UsefulExtensions::GetRandom(list), "a");
  eng::log::Capture log;
  eng::SharedRandom().ScriptInts({3});  // the top is exclusive: 3 is clamped to 2 with a warning
  EXPECT_EQ(UsefulExtensions::GetRandom(list), "c");
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
}

TEST_F(UsefulExtensionsTest, ShuffleFollowsItsTakeOutAndPutBackRule) {
  std::vector<char> one{'a'};
  // Shuffle works in place and returns a reference to the same list, so the addresses match.
  EXPECT_EQ(&UsefulExtensions::Shuffle(one), &one);
  EXPECT_EQ(one, std::vector<char>{'a'});

  // Two entries come out swapped for any seed: a out and back at 0 leaves [a b], then b out and
  // back at 0 gives [b a].
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    eng::SharedRandom().Seed(seed);
    std::vector<char> two{'a', 'b'};
    EXPECT_EQ(UsefulExtensions::Shuffle(two), (std::vector<char>{'b', 'a'})) << seed;
  }

  // [a b c]: a out, back at 1 -> [b a c]; a out, back at 0 -> [a b c]; c out, back at 1 -> [a c b].
  eng::log::Capture log;
  eng::SharedRandom().ScriptInts({1, 0, 1});
  std::vector<char> three{'a', 'b', 'c'};
  EXPECT_EQ(UsefulExtensions::Shuffle(three), (std::vector<char>{'a', 'c', 'b'}));
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 0);
}

TEST_F(UsefulExtensionsTest, SeededShuffleIsAPermutation) {
  eng::SharedRandom().Seed(99);
  std::vector<int> list(50);
  for (int i = 0; i < 50; ++i) list[static_cast<std::size_t>(i)] = i;
  const std::vector<int> original = list;
  UsefulExtensions::Shuffle(list);
  // The fixed seed makes this repeatable; an arbitrary shuffle could in principle return the
  // original order. Sorting afterwards shows that no entry was lost or doubled.
  EXPECT_NE(list, original);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, original);
}

}  // namespace

/*
 * Drives SingletonMB through small test components and checks which instance the static calls hand
 * out. A lookup takes an active object and caches it; a miss is remembered as well, until a
 * component of the type is added or activated. The tests place objects in a scene, call Instance()
 * or SetActive(), and capture the log to see whether a real lookup took place, since a lookup that
 * finds two managers warns.
 */
#include "core/SingletonMB.h"

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace {

int g_destroyedSpecific = 0;

struct Foo : SingletonMB<Foo> {
  void OnDestroySpecific() override { ++g_destroyedSpecific; }
};

struct Other : eng::Component {};

namespace outer {
// Sits in a namespace so the warning test can show that the logged type name is "Bar", without the
// "outer::" qualifier.
struct Bar : SingletonMB<Bar> {};
}  // namespace outer

constexpr const char* kMoreThanOne = "There is more than one manager of this type in this scene : ";

class SingletonMBTest : public CleanWorld {
 protected:
  static Foo* MakeFoo(const char* name = "Foo") { return eng::CreateGameObject(name)->AddComponent<Foo>(); }
};

TEST_F(SingletonMBTest, NoneIsNull) {
  eng::log::Capture log;
  EXPECT_EQ(Foo::Instance(), nullptr);
  Foo::SetActive(false);  // nothing to do
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 0);
}

TEST_F(SingletonMBTest, CachesTheFirstAndLooksUpAgainAfterItIsDestroyed) {
  eng::log::Capture log;
  Foo* first = MakeFoo();
  EXPECT_EQ(Foo::Instance(), first);
  Foo* second = MakeFoo();
  EXPECT_EQ(Foo::Instance(), first);  // cached: no lookup, so no warning either
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 0);

  // The cache drops the first manager as soon as Destroy is called, before the frame that runs its
  // OnDestroySpecific hook, so the counter is read after Frame().
  eng::Destroy(first->gameObject());
  EXPECT_EQ(Foo::Instance(), second);
  eng::Engine::Frame();
  EXPECT_EQ(g_destroyedSpecific, 1);
  eng::Destroy(second);
  EXPECT_EQ(Foo::Instance(), nullptr);
}

TEST_F(SingletonMBTest, TwoAtTheLookupWarnOnceAndTheFirstIsReturned) {
  eng::log::Capture log;
  // Created first but inactive, so the lookup passes over it and returns "first". The second
  // Instance() call is served from the cache and leaves the warning count at 1.
  eng::CreateGameObject("inactive")->AddComponent<Foo>()->gameObject()->SetActive(false);
  Foo* first = MakeFoo("first");
  MakeFoo("second");
  EXPECT_EQ(Foo::Instance(), first);
  EXPECT_EQ(Foo::Instance(), first);
  ASSERT_EQ(log.Count(eng::log::Level::Warning), 1);
  EXPECT_EQ(log.Entries().back().text, std::string(kMoreThanOne) + "Foo");

  eng::CreateGameObject("b1")->AddComponent<outer::Bar>();
  eng::CreateGameObject("b2")->AddComponent<outer::Bar>();
  outer::Bar::Instance();
  EXPECT_EQ(log.Entries().back().text, std::string(kMoreThanOne) + "Bar");
}

TEST_F(SingletonMBTest, SetActiveTogglesTheCachedInstance) {
  Foo* foo = MakeFoo();
  // No Instance() call comes before this, so SetActive does the lookup itself and caches foo while
  // it is still active.
  Foo::SetActive(false);
  EXPECT_FALSE(foo->gameObject()->activeSelf());
  Foo::SetActive(true);  // inactive, but still the cached instance
  EXPECT_TRUE(foo->gameObject()->activeSelf());
}

TEST_F(SingletonMBTest, QuittingIsSetByQuitAndClearedByReset) {
  EXPECT_FALSE(Foo::applicationIsQuitting());
  eng::Engine::Quit();
  EXPECT_TRUE(Foo::applicationIsQuitting());
  eng::Engine::Reset();
  EXPECT_FALSE(Foo::applicationIsQuitting());
}

TEST_F(SingletonMBTest, AMissIsForgottenWhenTheManagerIsAddedOrActivated) {
  EXPECT_EQ(Foo::Instance(), nullptr);
  EXPECT_EQ(Foo::Instance(), nullptr);                     // remembered miss
  eng::CreateGameObject("banner")->AddComponent<Other>();  // another type added: still no manager
  EXPECT_EQ(Foo::Instance(), nullptr);
  eng::GameObject* holder = eng::CreateGameObject("tower");
  holder->SetActive(false);
  Foo* tower = holder->AddComponent<Foo>();
  EXPECT_EQ(Foo::Instance(), nullptr);  // inactive: not the instance, but it may become so
  holder->SetActive(true);
  EXPECT_EQ(Foo::Instance(), tower);
  eng::Destroy(holder);
  EXPECT_EQ(Foo::Instance(), nullptr);
  eng::Engine::Frame();
  Foo* next = eng::CreateGameObject("tower2")->AddComponent<Foo>();
  EXPECT_EQ(Foo::Instance(), next);
}

}  // namespace

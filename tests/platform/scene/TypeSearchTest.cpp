#include <vector>

#include "EngineFixture.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

class Unit : public Component {};
class Archer : public Unit {};
class Knight : public Unit {};
class Banner : public Component {};

using TypeSearch = EngineTest;

}  // namespace

TEST_F(TypeSearch, DerivedTypesMergeInCreationOrderUnderTheDestroyAndInactiveRules) {
  // Interleaved concrete types, so a search that walks one type's list after another's is out of
  // order.
  Archer* a1 = CreateGameObject("a1")->AddComponent<Archer>();
  Knight* k1 = CreateGameObject("k1")->AddComponent<Knight>();
  Unit* u1 = CreateGameObject("u1")->AddComponent<Unit>();
  Archer* a2 = CreateGameObject("a2")->AddComponent<Archer>();
  Knight* k2 = CreateGameObject("k2")->AddComponent<Knight>();
  CreateGameObject("banner")->AddComponent<Banner>();
  EXPECT_EQ(FindObjectsOfType<Unit>(), (std::vector<Unit*>{a1, k1, u1, a2, k2}));
  EXPECT_EQ(FindObjectsOfType<Archer>(), (std::vector<Archer*>{a1, a2}));
  EXPECT_EQ(FindObjectOfType<Knight>(), k1);

  a1->gameObject()->SetActive(false);
  Destroy(k1->gameObject());  // absent at once, before the frame frees it
  EXPECT_EQ(FindObjectsOfType<Unit>(), (std::vector<Unit*>{u1, a2, k2}));
  EXPECT_EQ(FindObjectsOfType<Unit>(true), (std::vector<Unit*>{a1, u1, a2, k2}));
  EXPECT_EQ(FindObjectOfType<Unit>(), u1);
  EXPECT_EQ(FindObjectOfType<Unit>(true), a1);
  Frames(1);
  EXPECT_EQ(FindObjectsOfType<Unit>(true), (std::vector<Unit*>{a1, u1, a2, k2}));

  // Every Knight gone and freed, then a new one: the type is found again, after the older units.
  Destroy(k2->gameObject());
  Frames(1);
  EXPECT_EQ(FindObjectOfType<Knight>(true), nullptr);
  Knight* k3 = CreateGameObject("k3")->AddComponent<Knight>();
  EXPECT_EQ(FindObjectsOfType<Unit>(), (std::vector<Unit*>{u1, a2, k3}));
  EXPECT_EQ(FindObjectOfType<Knight>(), k3);
}

TEST_F(TypeSearch, TypeFirstSeenAfterASearchIsFound) {
  // The first search learns which types are Units; a type that appears later must still count.
  EXPECT_TRUE(FindObjectsOfType<Unit>().empty());
  Knight* k = CreateGameObject("k")->AddComponent<Knight>();
  EXPECT_EQ(FindObjectsOfType<Unit>(), (std::vector<Unit*>{k}));
  Engine::Reset();
  EXPECT_EQ(FindObjectOfType<Unit>(true), nullptr);
  Archer* a = CreateGameObject("a")->AddComponent<Archer>();
  EXPECT_EQ(FindObjectOfType<Unit>(), a);
}

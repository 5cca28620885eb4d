/*
 * Checks the order and indices of children and scene roots while objects are destroyed,
 * reparented, reordered or moved between scenes. Objects are named by single letters, so a whole
 * sibling order can be compared as one short string. The tests read that order by iteration and by
 * index, since both views must agree even before a frame has passed.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

using Hierarchy = EngineTest;

std::string Names(const GameObject* parent) {
  std::string out;
  for (const GameObject* child : parent->children()) out += child->name;
  return out;
}

// Reads the children by index and appends "!" after a child whose own sibling index disagrees, so
// comparing with the plain names checks both directions of the lookup.
std::string Indexed(const GameObject* parent) {
  std::string out;
  for (int i = 0; i < parent->childCount(); ++i) {
    const GameObject* child = parent->GetChild(i);
    out += child->name;
    if (child->GetSiblingIndex() != i) out += "!";
  }
  return out;
}

}  // namespace

TEST_F(Hierarchy, SiblingOrderSurvivesRemovalsFromAnyPlace) {
  GameObject* root = CreateGameObject("root");
  std::vector<GameObject*> kids;
  for (char c : std::string("abcdefg")) kids.push_back(CreateGameObject(std::string(1, c), root));
  Destroy(kids[1]);             // middle
  Destroy(kids[6]);             // last
  kids[0]->SetParent(nullptr);  // first, moved to the scene's roots
  EXPECT_EQ(root->childCount(), 4);
  EXPECT_EQ(Names(root), "cdef");
  EXPECT_EQ(Indexed(root), "cdef");
  // With "d" gone the order is "cef", and moving "f" to index 0 gives "fce". No frame runs in
  // between, so indices must already ignore the destroyed child.
  Destroy(kids[3]);
  kids[5]->SetSiblingIndex(0);  // moved while a hole is still open
  EXPECT_EQ(Indexed(root), "fce");
  GameObject* h = CreateGameObject("h", root);
  EXPECT_EQ(h->GetSiblingIndex(), 3);
  EXPECT_EQ(Indexed(root), "fceh");
  EXPECT_THROW(root->GetChild(4), std::out_of_range);
  EXPECT_THROW(root->GetChild(-1), std::out_of_range);
  Frames(1);
  EXPECT_EQ(Indexed(root), "fceh");

  Scene* scene = SceneManager::GetActiveScene();
  std::string roots;
  for (GameObject* g : scene->GetRootGameObjects()) roots += g->name;
  // "a" was appended to the scene's roots after "root", so it has index 1 until "root" is
  // destroyed and then index 0.
  EXPECT_EQ(roots, "roota");
  EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
  Destroy(root);
  EXPECT_EQ(scene->rootCount(), 1);
  EXPECT_EQ(kids[0]->GetSiblingIndex(), 0);
}

TEST_F(Hierarchy, ChildDestroyedWhileTheChildrenAreWalkedIsSkipped) {
  GameObject* root = CreateGameObject("root");
  for (char c : std::string("abcd")) CreateGameObject(std::string(1, c), root);
  std::string seen;
  for (GameObject* child : root->children()) {
    seen += child->name;
    if (child->name == "a") Destroy(root->GetChild(2));                       // "c", ahead of the walk
    // With "c" gone the count is 3, so index 2 is "d". Both later children vanish before the walk
    // reaches them.
    if (child->name == "b") Destroy(root->GetChild(root->childCount() - 1));  // the last one
  }
  EXPECT_EQ(seen, "ab");
  EXPECT_EQ(Names(root), "ab");
}

TEST_F(Hierarchy, AKeptObjectsChildMovedToALoadedSceneGoesWithThatScene) {
  SceneManager::Register("Field", [](Scene&) {});
  SceneManager::LoadScene("Field");
  Frames(1);
  Scene* field = SceneManager::GetSceneByName("Field");
  ASSERT_NE(field, nullptr);
  GameObject* kept = CreateGameObject("kept");
  DontDestroyOnLoad(kept);
  kept->transform().localPosition = {0, 0, 10};
  GameObject* unit = CreateGameObject("unit", kept);
  unit->transform().localPosition = {1, 0, 0};

  // A refused move must leave the parent untouched, hence the check that follows.
  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(unit, SceneManager::KeptScene()));
  EXPECT_EQ(unit->parent(), kept);
  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(nullptr, field));
  ASSERT_TRUE(SceneManager::MoveGameObjectToScene(unit, field));
  EXPECT_EQ(unit->parent(), nullptr);
  EXPECT_EQ(unit->scene(), field);
  EXPECT_EQ(kept->childCount(), 0);
  // The move detaches the unit but keeps its world position: the parent's (0, 0, 10) plus the
  // local (1, 0, 0).
  EXPECT_EQ(unit->transform().position(), glm::vec3(1, 0, 10));
  EXPECT_EQ(field->rootCount(), 1);

  const Handle<GameObject> handle(unit);
  SceneManager::UnloadSceneAsync("Field");
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(kept->Alive());
}

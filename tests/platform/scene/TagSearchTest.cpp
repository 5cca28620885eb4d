/*
 * Checks which objects a search by tag returns and in what order, over a small tree with nested,
 * inactive, destroyed and kept objects.
 */
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/TagSearch.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {
using TagSearch = EngineTest;
}  // namespace

// No frame runs here, so gone must drop out as soon as Destroy is called. Deactivating a later
// hides deep too, two levels below it, and b becomes the first match.
TEST_F(TagSearch, WalksDepthFirstOverActiveLiveObjectsIncludingTheKeptOnes) {
  GameObject* a = CreateGameObject("a");
  GameObject* deep = CreateGameObject("deep", CreateGameObject("mid", a));
  GameObject* b = CreateGameObject("b");
  GameObject* hidden = CreateGameObject("hidden", b);
  GameObject* gone = CreateGameObject("gone");
  GameObject* kept = CreateGameObject("kept");
  for (GameObject* g : {deep, b, hidden, gone, kept}) g->tag = "Door";
  DontDestroyOnLoad(kept);
  hidden->SetActive(false);
  Destroy(gone);

  EXPECT_EQ(FindGameObjectWithTag("Door"), deep);  // a's subtree comes before b
  EXPECT_EQ(FindGameObjectsWithTag("Door"), (std::vector<GameObject*>{deep, b, kept}));
  EXPECT_EQ(FindGameObjectWithTag("Castle"), nullptr);
  EXPECT_TRUE(FindGameObjectsWithTag("Castle").empty());
  a->SetActive(false);
  EXPECT_EQ(FindGameObjectWithTag("Door"), b);
}

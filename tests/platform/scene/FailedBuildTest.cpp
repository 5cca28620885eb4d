// A template or scene builder that throws: logged, and the world stays as if it had not run.
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

std::vector<std::string> g_hooks;

class Part : public Component {
 public:
  void Awake() override { g_hooks.push_back(gameObject()->name + ".Awake"); }
  void Start() override { g_hooks.push_back(gameObject()->name + ".Start"); }
  void Update() override { g_hooks.push_back(gameObject()->name + ".Update"); }
  void OnDestroy() override { g_hooks.push_back(gameObject()->name + ".OnDestroy"); }
};

GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
  GameObject* go = CreateGameObject(name, parent);
  go->AddComponent<Part>();
  return go;
}

const Template kGood{"Good", [](GameObject& root) { root.AddComponent<Part>(); }};
// Makes a child, a second root and a nested clone before it throws.
const Template kBroken{"Broken", [](GameObject& root) {
                         root.AddComponent<Part>();
                         Make("Child", &root);
                         Make("Stray");
                         Instantiate(kGood, &root);
                         throw std::runtime_error("boom");
                       }};

class FailedBuild : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_hooks.clear();
  }
  static int Parts() { return static_cast<int>(FindObjectsOfType<Part>(true).size()); }
};

}  // namespace

TEST_F(FailedBuild, AThrowingTemplateLeavesNothingBehindAndTheNextBuildWorks) {
  log::Capture log;
  GameObject* clone = Instantiate(kBroken);
  EXPECT_TRUE(log.Contains(log::Level::Error, "Building template \"Broken\" failed: boom"));
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(IsDestroyed(clone));
  EXPECT_EQ(Parts(), 0);
  EXPECT_TRUE(SceneManager::GetActiveScene()->GetRootGameObjects().empty());
  Frames(1);  // frees what the builder made
  EXPECT_EQ(World::ObjectCount(), 0u);
  EXPECT_TRUE(g_hooks.empty());  // nothing it made was ever awoken

  // No build is left open: a plain object wakes at once, a clone at the end of its build.
  Make("Plain");
  GameObject* good = Instantiate(kGood);
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"Plain.Awake", "Good.Awake"}));
  Frames(1);
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"Plain.Awake", "Good.Awake", "Plain.Start", "Good.Start",
                                               "Plain.Update", "Good.Update"}));
  EXPECT_TRUE(good->Alive());
  EXPECT_EQ(World::ObjectCount(), 2u);
}

TEST_F(FailedBuild, ANestedFailureTakesOnlyItsOwnObjects) {
  log::Capture log;
  const Template outer{"Outer", [](GameObject& root) {
                         Make("Before", &root);
                         Instantiate(kBroken, &root);
                         Make("After", &root);
                       }};
  GameObject* clone = Instantiate(outer);
  EXPECT_EQ(log.Count(log::Level::Error), 1);
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"Before.Awake", "After.Awake"}));
  ASSERT_EQ(clone->childCount(), 2);
  EXPECT_EQ(clone->GetChild(1)->name, "After");
  Frames(1);
  EXPECT_EQ(World::ObjectCount(), 3u);
}

TEST_F(FailedBuild, AThrowingSceneLoadsEmptyAndTheFrameGoesOn) {
  SceneManager::Register("Old", [](Scene&) { Make("Old"); });
  SceneManager::Register("Broken", [](Scene&) {
    Make("Half");
    Instantiate(kGood);
    throw std::runtime_error("boom");
  });
  SceneManager::Register("Extra", [](Scene&) { Make("Extra"); });
  SceneManager::LoadScene("Old");
  Frames(1);
  g_hooks.clear();

  log::Capture log;
  SceneManager::LoadScene("Broken");
  SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_TRUE(log.Contains(log::Level::Error, "Building scene \"Broken\" failed: boom"));
  Scene* broken = SceneManager::GetSceneByName("Broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene(), broken);
  EXPECT_EQ(broken->rootCount(), 0);
  // The old scene went and the load after the broken one came in, in the same frame.
  EXPECT_EQ(g_hooks,
            (std::vector<std::string>{"Old.OnDestroy", "Extra.Awake", "Extra.Start", "Extra.Update"}));
  Frames(1);
  EXPECT_EQ(World::ObjectCount(), 1u);
  EXPECT_EQ(Parts(), 1);
}

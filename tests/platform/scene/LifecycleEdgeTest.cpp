// Destruction, activation and sequences interleaved with each other's hooks.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Shared by all watchers, so the entries show how hooks of different objects interleave.
std::vector<std::string> g_log;

// Logs its enable, disable and destroy hooks; each may run an extra action.
class Watcher : public Component {
 public:
  std::string id = "?";
  std::function<void(Watcher&)> onEnable, onDisable, onDestroy;
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void Update() override { g_log.push_back(id + ".Update"); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

 private:
  // Logs before running the extra action, so hooks that the action triggers at once appear after
  // the hook that caused them.
  void Hook(const char* hook, const std::function<void(Watcher&)>& extra) {
    g_log.push_back(id + "." + hook);
    if (extra) extra(*this);
  }
};

class Host : public Component {};

// On an active object Awake and OnEnable have already run inside AddComponent, so they are logged
// under "?". Under an inactive parent they wait, and then use the real id.
Watcher* MakeWatcher(const std::string& id, GameObject* parent = nullptr) {
  GameObject* go = CreateGameObject(id, parent);
  Watcher* w = go->AddComponent<Watcher>();
  w->id = id;
  return w;
}

bool Logged(const std::string& entry) { return std::find(g_log.begin(), g_log.end(), entry) != g_log.end(); }

class LifecycleEdge : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
};

// Never finishes by itself. The counter is held by reference and must outlive the sequence.
Sequence Forever(int& resumes) {
  for (;;) {
    co_await WaitFrames{1};
    ++resumes;
  }
}

}  // namespace

TEST_F(LifecycleEdge, ComponentAddedToADestroyedObjectIsAbsentAndFreedWithIt) {
  GameObject* go = CreateGameObject("doomed");
  Destroy(go);
  Host* late = go->AddComponent<Host>();  // raw pointers stay usable until the end of the frame
  int resumes = 0;
  // Starting a sequence on a component of a destroyed object gives one that is not running, so the
  // counter must still be 0 after two frames.
  EXPECT_FALSE(late->StartCoroutine(Forever(resumes)).IsRunning());
  EXPECT_FALSE(Handle<Host>(late));
  EXPECT_TRUE(FindObjectsOfType<Host>(true).empty());
  Frames(2);  // the sanitizer pass catches a stale entry left in the component lists
  EXPECT_TRUE(FindObjectsOfType<Host>(true).empty());
  EXPECT_EQ(resumes, 0);
}

TEST_F(LifecycleEdge, ComponentDestroyedByAnotherObjectsDestroyHookGetsItsHooks) {
  Watcher* victim = MakeWatcher("v");
  // One pass for each hook that can do the killing. The victim is destroyed in every pass, so the
  // loop ends by making a new one.
  for (auto hook : {&Watcher::onDisable, &Watcher::onDestroy}) {
    g_log.clear();
    Watcher* killer = MakeWatcher("k");
    killer->*hook = [victim](Watcher&) { Destroy(victim); };
    Frames(1);
    Destroy(killer->gameObject());
    // The killer's hooks run in this frame, and the victim destroyed from inside them must get
    // both of its own hooks in the same frame.
    Frames(1);
    EXPECT_TRUE(Logged("v.OnDisable")) << (hook == &Watcher::onDisable ? "from OnDisable" : "from OnDestroy");
    EXPECT_TRUE(Logged("v.OnDestroy"));
    victim = MakeWatcher("v");
  }
}

TEST_F(LifecycleEdge, ChildLeavingDuringItsParentsActivationChangeDoesNotSkipItsSibling) {
  struct Case {
    const char* name;
    bool activating;                    // the parent is being activated, else deactivated
    std::function<void(Watcher&)> act;  // what the first child does in its hook
  };
  const Case cases[] = {
      {"destroyed on disable", false, [](Watcher& w) { Destroy(w.gameObject()); }},
      {"reparented on disable", false, [](Watcher& w) { w.gameObject()->SetParent(nullptr); }},
      {"destroyed on enable", true, [](Watcher& w) { Destroy(w.gameObject()); }},
  };
  for (const Case& c : cases) {
    g_log.clear();
    GameObject* parent = CreateGameObject("parent");
    // Deactivated before the children are made, so that their first OnEnable waits for the
    // SetActive call under test, when the action is already in place.
    if (c.activating) parent->SetActive(false);
    Watcher* first = MakeWatcher("first", parent);
    Watcher* second = MakeWatcher("second", parent);
    // A handle rather than a raw pointer, because the first child may have been freed by the time
    // of the clean-up.
    Handle<GameObject> firstObject(first->gameObject());
    (c.activating ? first->onEnable : first->onDisable) = c.act;
    parent->SetActive(c.activating);
    EXPECT_EQ(second->gameObject()->activeInHierarchy(), c.activating) << c.name;
    EXPECT_TRUE(Logged(c.activating ? "second.OnEnable" : "second.OnDisable")) << c.name;
    Frames(1);
    // No frame ran before the change, so a deactivated sibling has no update logged at all.
    EXPECT_EQ(Logged("second.Update"), c.activating) << c.name;
    Destroy(parent);
    // A reparented first child is no longer under the parent and survives it, so it needs its own
    // destroy.
    Destroy(firstObject.Get());
    Frames(1);
  }
}

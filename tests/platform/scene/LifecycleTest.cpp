/*
 * Pins down when component hooks run, in what order, and how that order reacts to destruction,
 * activation and scene changes. Probes append each hook to one shared list, and the tests compare
 * that list with the exact expected sequence after stepping frames. Many tests clear the list
 * after their setup, so only the calls under study remain. The last two tests cover clone reuse in
 * a pool and the reading back of rotations.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/Pool.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

std::vector<std::string> g_calls;

// Records every hook as "<name>.<Hook>".
class Probe : public Component {
 public:
  // Stays "?" for hooks that run before the creator has set a name.
  std::string id = "?";
  // Optional actions run inside the hook of the same name, which lets a test destroy or deactivate
  // objects in the middle of a hook.
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate;
  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void Start() override { Hook("Start", onStart); }
  void Update() override { Hook("Update", onUpdate); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
  void OnApplicationQuit() override { g_calls.push_back(id + ".Quit"); }

 private:
  // Records the hook before running its action, so whatever the action causes at once is listed
  // after it.
  void Hook(const char* hook, const std::function<void(Probe&)>& extra) {
    g_calls.push_back(id + "." + hook);
    if (extra) extra(*this);
  }
};

// Records nothing. It serves as a type that a search must not find, and as plain content for
// pooled clones.
class Quiet : public Component {};

// Outside a scene or template build, Awake and OnEnable have already been recorded under "?" when
// this returns, so such callers clear the list. During a build the hooks are deferred and carry
// the real id.
Probe* MakeProbe(const std::string& id, GameObject* parent = nullptr) {
  GameObject* go = CreateGameObject(id, parent);
  Probe* p = go->AddComponent<Probe>();
  p->id = id;
  return p;
}

class Lifecycle : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The list is global and would otherwise carry entries from one test into the next.
    g_calls.clear();
  }
};

}  // namespace

TEST_F(Lifecycle, HooksRunInTheFrameOrder) {
  Probe* p = MakeProbe("a");  // Awake and OnEnable run inside AddComponent, before id is set
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  Destroy(p->gameObject());
  EXPECT_TRUE(g_calls.empty());  // hooks wait for the end of the frame
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, SceneLoadRunsEveryAwakeBeforeAnyStartAndOnlyFromTheNextFrame) {
  SceneManager::Register("Two", [](Scene&) {
    for (const char* id : {"x", "y"}) {
      GameObject* go = CreateGameObject(id);
      go->AddComponent<Probe>()->id = id;  // ids are set before any hook: the build is deferred
    }
  });
  SceneManager::LoadScene("Two");
  // LoadScene only queues the load; the builder's objects and their hooks come with the next
  // frame.
  EXPECT_TRUE(g_calls.empty());
  Frames(1);
  // Awake and OnEnable run as a pair for each object, while Start, Update and LateUpdate each pass
  // over all objects before the next phase begins.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable", "x.Start", "y.Start",
                                      "x.Update", "y.Update", "x.LateUpdate", "y.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedInItsOwnAwakeGetsNoEnableStartOrUpdate) {
  // A template build defers Awake, which leaves time to set the action. On a plain active object
  // Awake would have run inside AddComponent, before the action existed.
  Template t{"Doomed", [](GameObject& root) {
               Probe* p = root.AddComponent<Probe>();
               p->id = "d";
               p->onAwake = [](Probe& self) { Destroy(self.gameObject()); };
             }};
  Instantiate(t);
  Frames(2);
  // OnDisable is missing because the probe was never enabled, but OnDestroy still follows Awake.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Awake", "d.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyedObjectIsAbsentAtOnceEverywhere) {
  Probe* parent = MakeProbe("p");
  Probe* child = MakeProbe("c", parent->gameObject());
  Handle<Probe> hp(parent), hc(child);
  Frames(1);
  Destroy(parent->gameObject());
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);  // a component reached through a destroyed object is absent too
  EXPECT_TRUE(FindObjectsOfType<Probe>().empty());
  // The object still holds the component in memory until the frame ends, yet a lookup through it
  // must already find nothing.
  EXPECT_EQ(parent->gameObject()->GetComponentInChildren<Probe>(), nullptr);
  Frames(1);
  // After the free, a new object may reuse the slot; the old handle stays absent.
  Probe* fresh = MakeProbe("n");
  EXPECT_FALSE(hp);
  EXPECT_TRUE(Handle<Probe>(fresh));
}

TEST_F(Lifecycle, TypeSearchIsInCreationOrderAndSkipsInactive) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Probe* c = MakeProbe("c");
  // "b" is created between the other two, so the full search also shows that an inactive object
  // keeps its place in the order.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(FindObjectsOfType<Probe>(), (std::vector<Probe*>{a, c}));
  EXPECT_EQ(FindObjectsOfType<Probe>(true), (std::vector<Probe*>{a, b, c}));
  EXPECT_EQ(FindObjectOfType<Quiet>(), nullptr);
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationAndStartsNextFrame) {
  GameObject* go = CreateGameObject("late");
  go->SetActive(false);
  // The object is already inactive, so AddComponent runs no hooks and the id is set in time for
  // Awake.
  go->AddComponent<Probe>()->id = "l";
  Frames(1);
  EXPECT_TRUE(g_calls.empty());
  go->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"l.Awake", "l.OnEnable"}));
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"l.Start", "l.Update", "l.LateUpdate"}));
  g_calls.clear();
  go->SetActive(false);
  go->SetActive(true);
  // Toggling takes effect at once, without a frame, and does not repeat Awake. A later activation
  // brings only OnEnable.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"l.OnDisable", "l.OnEnable"}));
}

TEST_F(Lifecycle, DeactivationInsideAnEnableHookIsAllowed) {
  GameObject* go = CreateGameObject("g");
  go->SetActive(false);
  Probe* first = go->AddComponent<Probe>();
  first->id = "1";
  // Switches the object off while its components are still being enabled, before the second one
  // has had its turn.
  first->onEnable = [](Probe& self) { self.gameObject()->SetActive(false); };
  go->AddComponent<Probe>()->id = "2";
  go->SetActive(true);
  EXPECT_FALSE(go->activeInHierarchy());
  // The second component never saw an enable; the first got its matching disable.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"1.Awake", "1.OnEnable", "1.OnDisable"}));
  Frames(1);
  // A further frame adds nothing: neither component may start or update on the inactive object.
  EXPECT_EQ(g_calls.size(), 3u);
}

TEST_F(Lifecycle, ObjectActivatedDuringUpdateStartsInTheNextFrame) {
  GameObject* late = CreateGameObject("late");
  late->SetActive(false);
  late->AddComponent<Probe>()->id = "l";
  // Made after "late" on purpose: updates follow creation order, so the second expected list
  // depends on this order.
  Probe* waker = MakeProbe("w");
  waker->onUpdate = [late](Probe& self) {
    late->SetActive(true);
    self.onUpdate = nullptr;
  };
  g_calls.clear();
  Frames(1);
  // Not started yet, so no late update either in the frame it was woken.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"w.Start", "w.Update", "l.Awake", "l.OnEnable", "w.LateUpdate"}));
  g_calls.clear();
  Frames(1);
  // Updates run in creation order, and "l" was made first.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"l.Start", "l.Update", "w.Update", "l.LateUpdate", "w.LateUpdate"}));
}

TEST_F(Lifecycle, QuitNotifiesEveryComponentOnce) {
  MakeProbe("a");
  MakeProbe("b");
  g_calls.clear();
  // The second call must not notify again, so the list holds one entry for each probe.
  Engine::Quit();
  Engine::Quit();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Quit", "b.Quit"}));
  EXPECT_TRUE(Engine::IsQuitting());
}

TEST_F(Lifecycle, ScenesFollowTheirTiming) {
  SceneManager::Register("A", [](Scene&) { CreateGameObject("inA"); });
  SceneManager::Register("B", [](Scene&) { CreateGameObject("inB"); });
  SceneManager::LoadScene("A");
  // The scene cannot be found by name until a frame has carried out the queued load.
  EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
  Frames(1);
  Scene* a = SceneManager::GetSceneByName("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene(), a);
  GameObject* kept = CreateGameObject("kept");
  DontDestroyOnLoad(kept);

  auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
  // Holds the load back: three frames pass without it finishing. Allowing activation again does
  // not complete it on the spot either, as that takes one more frame.
  op->SetAllowSceneActivation(false);
  Frames(3);
  EXPECT_FALSE(op->isDone());
  op->SetAllowSceneActivation(true);
  EXPECT_FALSE(op->isDone());
  Frames(1);
  EXPECT_TRUE(op->isDone());
  // Counts A and B only; the place where kept objects live is not among the loaded scenes.
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
  EXPECT_EQ(SceneManager::GetActiveScene(), a);  // an additive load keeps the active scene

  auto unload = SceneManager::UnloadSceneAsync("A");
  Frames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
  // Unloading the active scene passes the active role to the one that remains.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");

  SceneManager::LoadScene("A");  // single: B goes, kept objects stay
  Frames(1);
  ASSERT_EQ(SceneManager::LoadedScenes().size(), 1u);
  EXPECT_EQ(SceneManager::LoadedScenes()[0]->name(), "A");
  EXPECT_TRUE(kept->Alive());
}

TEST_F(Lifecycle, SingleLoadEndsWhatItRemovesBeforeWakingWhatItBrings) {
  SceneManager::Register("Old", [](Scene&) {
    // The inner call makes "o" first and "c" becomes its child, so the scene has two roots, "o"
    // and "x", in that order.
    MakeProbe("c", MakeProbe("o")->gameObject());
    MakeProbe("x");
  });
  SceneManager::Register("New", [](Scene&) { MakeProbe("n"); });
  SceneManager::LoadScene("Old");
  Frames(1);
  // Moves "k" out of the scene's roots. Otherwise it would be the last root, and the destroy below
  // would hit it instead of "x".
  DontDestroyOnLoad(MakeProbe("k")->gameObject());
  Frames(1);
  Destroy(SceneManager::GetActiveScene()->GetRootGameObjects().back());  // x, explicitly
  g_calls.clear();

  SceneManager::LoadScene("New");
  Frames(1);
  // The old scene's objects end parent first, before "n" awakes. "k" has no Start here because it
  // started in an earlier frame, and it updates before "n" because it is older.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"o.OnDisable", "o.OnDestroy", "c.OnDisable", "c.OnDestroy",
                                               "n.Awake", "n.OnEnable", "n.Start", "k.Update", "n.Update",
                                               "k.LateUpdate", "n.LateUpdate",
                                               // an explicit Destroy keeps its end-of-frame hooks
                                               "x.OnDisable", "x.OnDestroy"}));
}

TEST_F(Lifecycle, UnloadEndsItsObjectsInTheLoadPhase) {
  SceneManager::Register("A", [](Scene&) { MakeProbe("a"); });
  SceneManager::Register("B", [](Scene&) { MakeProbe("b"); });
  SceneManager::Register("C", [](Scene&) { MakeProbe("c"); });
  SceneManager::LoadScene("A");
  SceneManager::LoadScene("B", LoadSceneMode::Additive);
  Frames(1);
  // Drops the first frame's calls, including b.Start, so "b" appears below only with its updates.
  g_calls.clear();

  SceneManager::UnloadSceneAsync("A");
  SceneManager::LoadScene("C", LoadSceneMode::Additive);
  Frames(1);
  // The hooks of "a" come first, in the load phase and before "c" awakes, rather than at the end
  // of the frame as after an explicit Destroy.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "c.Awake", "c.OnEnable", "c.Start",
                                      "b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(Lifecycle, PoolReusesDeactivatedClones) {
  // Counts how often the builder runs. It is captured by reference, so it is declared before the
  // pool that holds the builder.
  int built = 0;
  Pool pool(Template{"Arrow", [&](GameObject& root) {
                       ++built;
                       root.AddComponent<Quiet>();
                     }});
  pool.Prewarm(2);
  GameObject* a = pool.Get();
  GameObject* b = pool.Get();
  EXPECT_NE(a, b);
  Pool::Release(a);
  EXPECT_EQ(pool.Get(), a);
  // Two prewarmed clones served three requests, because the released one was handed out again. The
  // next request finds none free, so a third is built.
  EXPECT_EQ(built, 2);
  pool.Get();
  EXPECT_EQ(built, 3);
}

TEST_F(Lifecycle, EulerAnglesReadBackInRangeAndLookAlongZeroDoesNothing) {
  GameObject* go = CreateGameObject("t");
  go->transform().SetEulerAngles({0.0f, -100.0f, 0.0f});
  // Angles read back from 0 up to 360, so -100 returns as -100 + 360 = 260.
  EXPECT_NEAR(go->transform().eulerAngles().y, 260.0f, 1e-3f);
  go->transform().SetEulerAngles({30.0f, 100.0f, 20.0f});
  glm::vec3 e = go->transform().eulerAngles();
  EXPECT_NEAR(e.x, 30.0f, 1e-3f);
  EXPECT_NEAR(e.y, 100.0f, 1e-3f);
  EXPECT_NEAR(e.z, 20.0f, 1e-3f);
  glm::quat before = go->transform().rotation();
  // Looking at its own position gives no direction, so the rotation must stay exactly as it was.
  go->transform().LookAt(go->transform().position());
  EXPECT_EQ(go->transform().rotation(), before);
  // The object sits at the origin, so the direction to this point is +x and forward must turn to
  // it.
  go->transform().LookAt({1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(go->transform().forward().x, 1.0f, 1e-5f);
}

/*
 * Queues scene loads and unloads and carries them out in request order when ProcessDue runs. Each
 * request is stamped with the current frame and waits for a later one, so a load never changes the
 * scenes in the frame that asked for it. One shared State holds the builders, loaded scenes,
 * active scene and queue. Unloading moves a scene to a second list instead of freeing it, so old
 * pointers stay readable until Reset.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/base/Trace.h"
#include "platform/scene/FramePhases.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace eng {
namespace {

struct State {
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order; [0] holds kept objects
  Scene* active = nullptr;
  std::deque<std::shared_ptr<AsyncOperation>> queue;
  std::vector<std::unique_ptr<Scene>> unloaded;  // kept so a stale Scene* reads as not loaded
};

State& S() {
  static State s = [] {
    State st;
    st.scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
    return st;
  }();
  return s;
}

const char* ModeName(LoadSceneMode mode) { return mode == LoadSceneMode::Single ? "single" : "additive"; }

void TraceOp(const char* op, const std::string& name, bool unload, LoadSceneMode mode, bool async) {
  if (!trace::Enabled()) return;
  auto r = trace::Begin("scene");
  r["op"] = op;
  r["name"] = name;
  if (!unload) r["mode"] = ModeName(mode);
  r["async"] = async;
  trace::Write(r);
}

}  // namespace

// The front entry is made with the State and survives Reset, and Unload is never given it, so
// front() is always valid.
Scene* SceneManager::KeptScene() { return S().scenes.front().get(); }

void AsyncOperation::SetAllowSceneActivation(bool allow) {
  if (allow == allow_) return;
  allow_ = allow;
  if (allow) {
    // An operation requested in frame 10 and allowed in frame 20 becomes due after 20, so it
    // finishes in frame 21 at the earliest.
    dueAfterFrame_ = std::max(dueAfterFrame_, Time::frameCount());
    TraceOp("allowed", name_, unload_, mode_, async_);
  }
}

void SceneManager::Register(const std::string& name, Builder builder) {
  S().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
  return S().builders.find(name) != S().builders.end();
}

std::shared_ptr<AsyncOperation> SceneManager::Request(std::string_view name, LoadSceneMode mode, bool unload,
                                                      bool async) {
  auto op = std::make_shared<AsyncOperation>();
  op->name_ = std::string(name);
  op->mode_ = mode;
  op->unload_ = unload;
  op->async_ = async;
  op->dueAfterFrame_ = Time::frameCount();
  TraceOp(unload ? "unload" : "load", op->name_, unload, mode, async);
  // The queue holds its own reference, so the request survives a caller that drops the returned
  // pointer, as LoadScene does.
  S().queue.push_back(op);
  return op;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { Request(name, mode, false, false); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return Request(name, mode, false, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  // The mode has no effect here: ProcessDue takes the unload branch before acting on it, and
  // TraceOp leaves it out.
  return Request(name, LoadSceneMode::Additive, true, true);
}

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene->keep_) return false;
  S().active = scene;
  return true;
}

bool SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
  if (!object || !object->Alive() || !scene || !scene->loaded_ || scene->keep_) return false;
  World::MoveToScene(object, scene);
  return true;
}

// With two loaded scenes of one name the earlier load wins, so an unload by name removes the
// oldest first.
Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : S().scenes)
    if (!s->keep_ && s->loaded_ && s->name_ == name) return s.get();
  return nullptr;
}

// Returns a separate list, so ProcessDue can walk it while Unload erases from scenes.
std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : S().scenes)
    if (!s->keep_ && s->loaded_) out.push_back(s.get());
  return out;
}

void SceneManager::Unload(Scene* scene, std::vector<GameObject*>& removed) {
  State& s = S();
  for (GameObject* root : scene->GetRootGameObjects()) {
    World::Destroy(root);
    removed.push_back(root);
  }
  // Cleared before the search below, which could otherwise pick this same scene as the new active
  // one.
  scene->loaded_ = false;
  scene->roots_.clear();
  if (s.active == scene) {
    s.active = nullptr;
    for (auto& other : s.scenes)
      if (!other->keep_ && other->loaded_) {
        s.active = other.get();
        break;
      }
  }
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == scene; });
  if (it != s.scenes.end()) {
    s.unloaded.push_back(std::move(*it));
    s.scenes.erase(it);
  }
}

void SceneManager::Phases::ProcessDue() {
  State& s = S();
  const std::int64_t frame = Time::frameCount();
  World::BeginBuild();
  while (!s.queue.empty()) {
    std::shared_ptr<AsyncOperation> op = s.queue.front();
    op->started_ = true;
    // A request made by a builder or hook during this loop carries the current frame, so it stops
    // here: made in frame 10, it runs in 11 at the earliest.
    if (!op->allow_ || op->dueAfterFrame_ >= frame) break;  // held back: later requests wait too
    s.queue.pop_front();
    if (op->unload_) {
      // The name is looked up now, not when requested, so an unload queued behind a load of the
      // same scene finds it.
      Scene* scene = GetSceneByName(op->name_);
      if (!scene) {
        log::Error("Scene to unload \"" + op->name_ + "\" is not loaded");
      } else {
        std::vector<GameObject*> removed;
        Unload(scene, removed);
        for (GameObject* root : removed) World::RunDestroyHooks(root);
      }
      op->done_ = true;
      TraceOp("unloaded", op->name_, true, op->mode_, op->async_);
      continue;
    }
    auto builder = s.builders.find(op->name_);
    // Checked before anything is unloaded, so a single load of an unknown name leaves the current
    // scenes in place.
    if (builder == s.builders.end()) {
      log::Error("Scene \"" + op->name_ + "\" couldn't be loaded: no scene of that name exists");
      op->done_ = true;
      continue;
    }
    std::vector<GameObject*> removed;
    if (op->mode_ == LoadSceneMode::Single)
      for (Scene* o : LoadedScenes()) Unload(o, removed);
    s.scenes.push_back(std::make_unique<Scene>(op->name_));
    Scene* scene = s.scenes.back().get();
    if (op->mode_ == LoadSceneMode::Single || !s.active) s.active = scene;
    // What the load removes ends here, before any creation hook of what it brings, so a static
    // that a destroy hook clears never wipes the new scene's; memory still goes at the end of
    // the frame. Objects those hooks make join the new scene's build.
    for (GameObject* root : removed) World::RunDestroyHooks(root);
    const World::BuildMark mark = World::BeginBuild(scene);
    // A builder that throws leaves its scene loaded and empty.
    if (Contain([&] { return "Building scene \"" + op->name_ + "\""; }, [&] { builder->second(*scene); }))
      World::EndBuild();  // still inside the outer build: hooks wait for every due load
    else
      World::AbortBuild(mark);
    op->done_ = true;
    TraceOp("loaded", op->name_, false, op->mode_, op->async_);
  }
  World::EndBuild();
}

void SceneManager::Phases::Reset() {
  State& s = S();
  // Callers still holding a dropped operation will see isDone() stay false.
  s.queue.clear();
  s.scenes.erase(s.scenes.begin() + 1, s.scenes.end());
  // Frees the scenes unloaded earlier, so pointers to them end here; KeptScene's pointer stays
  // valid.
  s.unloaded.clear();
  s.scenes.front()->roots_.clear();
  // An untitled scene holds what is made before any scene loads (tests, the driver's set-up).
  s.scenes.push_back(std::make_unique<Scene>(""));
  s.active = s.scenes.back().get();
}

// Loads still queued look their builder up when due, so they fail with a logged error unless the
// name is registered again.
void SceneManager::ClearRegistry() { S().builders.clear(); }

}  // namespace eng

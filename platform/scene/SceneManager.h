#pragma once
// Named scenes built by registered builders. Timing, in frames: a plain load takes effect at the
// start of the next frame; an asynchronous load or unload finishes one frame after it starts; a
// load held back (allowSceneActivation false) holds until allowed, then finishes the next frame
// and keeps every later request waiting behind it. A single load unloads every scene but the
// objects kept across loads. The objects a single load or an unload removes get their destroy
// hooks at once, before the creation hooks of what it brings; their memory goes at the end of the
// frame. All creation hooks of the scenes loaded in one frame run before any of their start hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Scene.h"

namespace eng {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  // 0 while queued, 0.9 once due (or held back), 1 when done.
  float progress() const { return done_ ? 1.0f : 0.9f * static_cast<float>(started_); }
  bool allowSceneActivation() const { return allow_; }
  // False holds the load (and every later request) back; true lets it finish in the next frame.
  void SetAllowSceneActivation(bool allow);

 private:
  friend class SceneManager;
  bool done_ = false;
  bool started_ = false;
  bool allow_ = true;
  std::int64_t dueAfterFrame_ = 0;
  std::string name_;
  bool unload_ = false;
  bool async_ = true;
  LoadSceneMode mode_ = LoadSceneMode::Single;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // The builder makes the scene's objects; registering a name again replaces it. Kept across resets.
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(std::string_view name);

  // Takes effect at the start of the next frame; an unknown name logs an error then.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Finishes one frame after it starts; the operation reads as done even when the load failed.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Finishes at the start of the next frame; a scene not loaded then logs an error.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  static Scene* GetActiveScene();  // nullptr only when no scene is loaded
  // False (and nothing changes) for null, an unloaded scene or the kept objects' scene.
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);  // a loaded scene, or nullptr
  static std::vector<Scene*> LoadedScenes();            // in load order, kept objects' scene excluded
  static Scene* KeptScene();                            // where kept objects live
  // Makes the object a root of the loaded scene (detaching it from its parent, keeping its world
  // pose), so it goes when that scene unloads. False, and nothing changes, for a destroyed
  // object, null, an unloaded scene or the kept objects' scene.
  static bool MoveGameObjectToScene(GameObject* object, Scene* scene);

  static void ClearRegistry();  // forgets every builder

  // The frame loop's entry points: platform/scene/FramePhases.h, engine-internal.
  struct Phases;

 private:
  static std::shared_ptr<AsyncOperation> Request(std::string_view name, LoadSceneMode mode, bool unload,
                                                 bool async);
  // Destroys the scene's objects, adding its roots to removed, whose destroy hooks the caller runs.
  static void Unload(Scene* scene, std::vector<GameObject*>& removed);
};

}  // namespace eng

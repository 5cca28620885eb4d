#include "content/Scenes.h"

#include "platform/SceneManager.h"

namespace content {

void RegisterAll() {
  // The start-up scene holds what lives for the whole run; its objects arrive with the systems
  // that own them.
  eng::SceneManager::Register(kStartupScene, [](eng::Scene&) {});
}

}  // namespace content

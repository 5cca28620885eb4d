#include "content/Scenes.h"

#include "platform/Pallimor.h"
#include "platform/SceneManager.h"

namespace content {

void RegisterAll() {
  // The start-up scene holds what lives for the whole run; its objects arrive with the systems
  // that own them.
  eng::SceneManager::Register(kStartupScene, [](eng::Scene&) { eng::Pallimor::Install(); });
}

}  // namespace content

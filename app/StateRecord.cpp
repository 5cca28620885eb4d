#include "app/StateRecord.h"

#include <variant>

#include "platform/KeyValueStore.h"
#include "platform/SceneManager.h"

namespace app {

eng::trace::Record StateRecord() {
  auto r = eng::trace::Begin("state");

  auto& scenes = r["scenes"];
  scenes["loaded"] = nlohmann::ordered_json::array();
  for (eng::Scene* s : eng::SceneManager::LoadedScenes())
    if (!s->name().empty()) scenes["loaded"].push_back(s->name());
  eng::Scene* active = eng::SceneManager::GetActiveScene();
  scenes["active"] = active ? nlohmann::ordered_json(active->name()) : nlohmann::ordered_json(nullptr);

  auto& store = r["store"];
  store = nlohmann::ordered_json::object();
  for (const auto& [key, value] : eng::Store().Entries())
    std::visit([&](const auto& v) { store[key] = v; }, value);
  return r;
}

}  // namespace app

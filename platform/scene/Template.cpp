/*
 * Keeps templates in one name-keyed registry and turns them into object trees. The Instantiate
 * overloads all end in Build, which brackets the builder between World::BeginBuild and EndBuild so
 * that creation hooks wait for the finished tree.
 */
#include "platform/scene/Template.h"

#include <map>

#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace eng {
namespace {
// The transparent std::less<> lets Find search by string_view without making a std::string.
std::map<std::string, Template, std::less<>>& Registry() {
  static std::map<std::string, Template, std::less<>> registry;
  return registry;
}
}  // namespace

void Templates::Register(Template t) {
  std::string name = t.name;
  Registry()[name] = std::move(t);
}

const Template* Templates::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

void Templates::Clear() { Registry().clear(); }

namespace {
GameObject* Build(const Template& t, GameObject* parent, const glm::vec3* position,
                  const glm::quat* rotation) {
  // Taken before the root is created, so that an abort destroys the root too.
  const World::BuildMark mark = World::BeginBuild();
  GameObject* root = World::Create(t.name, parent);
  // The root already has its parent here, so the world pose converts to the right local one, and
  // the builder sees the root in place.
  if (position) root->transform().SetPosition(*position);
  if (rotation) root->transform().SetRotation(*rotation);
  if (t.build && !Contain([&] { return "Building template \"" + t.name + "\""; }, [&] { t.build(*root); })) {
    // AbortBuild closes this build level itself; calling EndBuild as well would pop one level too
    // many.
    World::AbortBuild(mark);
    return root;  // destroyed with the rest of what the builder made
  }
  World::EndBuild();
  return root;
}
}  // namespace

GameObject* Instantiate(const Template& t, GameObject* parent) { return Build(t, parent, nullptr, nullptr); }

GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
  return Build(t, parent, &position, &rotation);
}

GameObject* Instantiate(std::string_view templateName, GameObject* parent) {
  const Template* t = Templates::Find(templateName);
  if (!t) {
    log::Error("No template named \"" + std::string(templateName) + "\"");
    return nullptr;
  }
  return Instantiate(*t, parent);
}

}  // namespace eng

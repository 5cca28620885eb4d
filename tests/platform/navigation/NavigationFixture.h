#pragma once
// Small real scenes for the navigation tests: flat ground, obstacle boxes and agents, built
// into a real mesh (a 20 x 20 field builds in a few milliseconds).
#include <glm/glm.hpp>

#include "EngineFixture.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/World.h"

class NavigationTest : public EngineTest {
 protected:
  static eng::NavMeshSource* Ground(const glm::vec3& center, float sizeX, float sizeZ) {
    eng::GameObject* go = eng::CreateGameObject("ground");
    go->transform().SetPosition(center);
    auto* source = go->AddComponent<eng::NavMeshSource>();
    source->shape = eng::NavMeshShape::Plane;
    source->size = {sizeX, 0.0f, sizeZ};
    return source;
  }

  // An obstacle box standing on the ground (y = 0), its footprint centred on (x, z).
  static eng::NavMeshSource* Block(float x, float z, const glm::vec3& size) {
    eng::GameObject* go = eng::CreateGameObject("block");
    go->transform().SetPosition({x, size.y * 0.5f, z});
    auto* source = go->AddComponent<eng::NavMeshSource>();
    source->shape = eng::NavMeshShape::Box;
    source->walkable = false;
    source->size = size;
    return source;
  }

  static eng::NavMeshAgent* Agent(const glm::vec3& pos) {
    eng::GameObject* go = eng::CreateGameObject("agent");
    go->transform().SetPosition(pos);
    return go->AddComponent<eng::NavMeshAgent>();
  }

  static glm::vec3 PositionOf(const eng::NavMeshAgent* agent) { return agent->transform().position(); }

  static bool Arrived(const eng::NavMeshAgent* agent) {
    return agent->hasPath() && !agent->pathPending() && agent->remainingDistance() == 0.0f;
  }

  // Runs frames until done() holds (checked after each frame) or the limit passes; true if done.
  template <class Done>
  static bool FramesUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      eng::Engine::Frame();
      if (done()) return true;
    }
    return false;
  }

  static float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  }
};

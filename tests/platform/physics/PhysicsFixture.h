#pragma once
// Physics tests run one fixed step per frame (the step is set to one headless frame), so each
// Frames(1) is exactly one physics step.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/base/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace physics_test {

using Log = std::vector<std::string>;
inline Log g_log;

// Records every contact as "<object>.<Event>(<other's object>)", with ":gone" when the other
// collider is already destroyed.
class Recorder : public eng::Component, public eng::ContactListener {
 public:
  void OnTriggerEnter(eng::Collider* other) override { Note("Enter", other); }
  void OnTriggerStay(eng::Collider* other) override { Note("Stay", other); }
  void OnTriggerExit(eng::Collider* other) override { Note("Exit", other); }
  void OnCollisionEnter(const eng::Collision& c) override {
    g_log.push_back(gameObject()->name + ".Collision(" + std::string(c.otherName) + ")");
  }

 private:
  void Note(const char* what, eng::Collider* other) {
    std::string entry = gameObject()->name + "." + what + "(" + other->gameObject()->name;
    if (eng::IsDestroyed(other)) entry += ":gone";
    g_log.push_back(entry + ")");
  }
};

inline Log TakeLog() {
  Log out;
  out.swap(g_log);
  return out;
}

inline eng::GameObject* Make(const std::string& name, const glm::vec3& at, bool listens = true,
                             eng::GameObject* parent = nullptr) {
  eng::GameObject* go = eng::CreateGameObject(name, parent);
  go->transform().localPosition = at;
  if (listens) go->AddComponent<Recorder>();
  return go;
}

// A static trigger box with a listener.
inline eng::BoxCollider* Gate(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
  auto* box = Make(name, at)->AddComponent<eng::BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  return box;
}

// A kinematic body with a solid sphere and a listener.
inline eng::SphereCollider* Mover(const std::string& name, const glm::vec3& at, float radius = 0.5f) {
  eng::GameObject* go = Make(name, at);
  go->AddComponent<eng::Rigidbody>()->isKinematic = true;
  auto* sphere = go->AddComponent<eng::SphereCollider>();
  sphere->radius = radius;
  return sphere;
}

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    eng::Time::SetFixedDeltaTime(1.0f / 60.0f);
  }
};

}  // namespace physics_test

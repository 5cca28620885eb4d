#pragma once
// An archer soldier's arrow: a pooled clone that flies 0.35 s to where its unit stood when it was
// shot, then strikes the unit (if it still lives and the game is not over) and goes back to its
// pool. Each flight has a number, so a completion meant for an earlier flight of a reissued
// arrow does nothing.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Target;

class SoldierArrow : public eng::Component {
 public:
  static constexpr float kFlightSeconds = 0.35f;

  void Fly(const glm::vec3& from, const glm::quat& rotation, Target* unit, float damage);
  void OnDisable() override;
  bool InFlight() const { return inFlight_; }

 private:
  void Land(std::uint32_t flight);

  eng::Handle<Target> unit_;
  float damage_ = 0.0f;
  std::uint32_t flight_ = 0;
  bool inFlight_ = false;
};

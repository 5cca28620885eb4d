#pragma once
// One arrow of the bow turret in flight. The turret puts it at the bow, turns it to the point the
// aim ray hit and sets that point; the arrow flies there at speed x 0.15 metres a second and lands
// within 2 m of it. An area arrow strikes every enemy unit around its landing point; every arrow
// deactivates itself when it lands, which hands a pooled arrow back to its pool.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Round : public eng::Component {
 public:
  enum class ArrowType { Default = 0, Firring = 1, Multi = 2, Infinite = 3, TNT = 4 };

  // Hit points dealt to each enemy unit around a Multi arrow's landing.
  float damage = 0.0f;
  // Where it flies (world); (0, 0, 0) holds it where it is.
  glm::vec3 hitPoint{0.0f};
  // Metres a second over 0.15; a Firring or Multi arrow doubles it when it is created.
  float speed = 500.0f;
  eng::Handle<eng::ParticleSystem> FiringParticle;  // played where a Firring or TNT arrow lands
  ArrowType arrowType = ArrowType::Default;
  std::uint32_t EnemiesLayerMask = 0;  // layers searched for enemies at an area landing
  float ExplosionRadius = 0.0f;        // metres

  // What a Firring or TNT landing deals to each enemy unit in its area.
  static constexpr float kFireDamage = 5000.0f;
  // An arrow lands this close to its point (metres).
  static constexpr float kLandingDistance = 2.0f;
  // A pooled arrow goes back to its pool this long after its release at the latest (seconds).
  static constexpr float kReturnSeconds = 5.0f;

  void Awake() override;
  void Update() override;

  // Deactivates the arrow kReturnSeconds of game time from now. The wait belongs to this life of
  // the arrow: a landing (or any deactivation) ends it, so it never reaches the arrow once the
  // pool has handed it out again.
  void PoolAfterSec();

 private:
  void Land();
  void PlayFire(eng::ParticleSystem& effect);
};

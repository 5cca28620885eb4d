#pragma once
// The physics service: rigid-body integration, the ground plane, trigger contacts and queries.
// Deterministic: no clock, no threads, no randomness; the same scene stepped the same way gives
// the same contacts in the same order.
//
// One fixed step (Step, run by the frame loop after FixedUpdate) does, in order:
//   1. integrates every active non-kinematic body and moves its object;
//   2. reads every active collider's shape from its transform as it is now;
//   3. lifts bodies that reached the ground plane, and hands the final shapes to the queries' grid;
//   4. finds the touching pairs (a grid broad phase, then exact shape tests);
//   5. reports landings (OnCollisionEnter, in body creation order), then trigger contacts in
//      pair order: by the lower creation serial of the two colliders, then the higher. Within a
//      pair the lower-serial collider's side hears first: its object's listeners, then its rigid
//      body's object if the body sits on a parent.
//   A callback that throws is logged ("OnTriggerEnter of Arrow on "Arrow" failed: ...") and
//   skipped; every other callback of the step still runs.
//
// Contacts are found by overlap at each step, not by sweeping: a collider moved across a
// trigger between two steps (a teleport, or a fast mover) never enters it.
// A collider disabled, deactivated or destroyed while touching makes the pair exit once, at the
// next step: the far side hears OnTriggerExit with that collider. A disabled collider's own side
// hears its exit too; a deactivated one's listeners are inactive and a destroyed one's are gone,
// so they hear nothing. A collider destroyed after its frame's last step has its exits sent at
// the end of that frame instead, just before its memory is freed.
// The same applies to a pair that stops qualifying (its rigid body removed, isTrigger cleared).
// Colliders of one object, or of one rigid body, never pair with each other.
//
// Queries read transforms as they are at the call, through a grid of every collider that is
// refreshed for what moved since the last query: so a query costs what the colliders near it
// cost, and gives what testing every collider would. They skip disabled colliders, inactive or
// destroyed objects and colliders with no volume, and include triggers unless told not to.
// The ground plane is not a collider: queries do not see it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/RaycastHit.h"

namespace eng {

class Collider;
class Rigidbody;

class Physics {
 public:
  // Bit n selects layer n (0..31).
  static constexpr std::uint32_t kAllLayers = 0xFFFF'FFFFu;
  static constexpr std::string_view kGroundName = "Ground";

  // m/s^2, for bodies with useGravity.
  static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  // The ground plane: y = groundHeight, stopping non-kinematic bodies while groundEnabled.
  static inline bool groundEnabled = true;
  static inline float groundHeight = 0.0f;

  // One fixed step of Time::fixedDeltaTime() seconds. The frame loop calls it.
  static void Step();

  // Colliders touching the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                              std::uint32_t layerMask = kAllLayers,
                                              bool includeTriggers = true);
  // The same into out: the first cap colliders in creation order; returns how many it wrote.
  static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** out, int cap,
                                   std::uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  // Colliders touching the box (half its size along each axis, then rotated), in creation order.
  static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                           std::uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** out,
                                int cap, const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                std::uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  // The nearest collider along the ray within maxDistance (equal distances: the older
  // collider). A zero direction or an origin that is not finite hits nothing; a ray starting
  // inside a collider does not hit it.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = kAllLayers, bool includeTriggers = true);

  // Pairs touching after the last step (a destroyed collider's leave at once).
  static std::size_t TouchingPairCount();

 private:
  friend class Collider;
  friend class Rigidbody;
  static void Register(Collider* collider);
  static void Unregister(Collider* collider);
  static void ColliderEnabled(Collider* collider);
  static void ColliderDestroyed(Collider* collider);
  static void Register(Rigidbody* body);
  static void Unregister(Rigidbody* body);
  static void CompactRegistries();
  static void Integrate(float dt);  // PhysicsBodies.cpp
  static void BuildProxies();       // PhysicsContacts.cpp
  static void ResolveGround();      // PhysicsBodies.cpp
};

}  // namespace eng

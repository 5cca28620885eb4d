#pragma once
// The battlefield: the ground the enemy units walk on, from where their waves form up to the
// castle at the far end. The enemies come from -z and walk towards +z; the castle looks down the
// field towards -z. World units are metres.
#include <glm/glm.hpp>

namespace content::battlefield {

// Where the formation grid of each mode is centred (assets/levels/waves.json gives the same).
inline constexpr glm::vec3 kStartPosition{0.0f, 0.0f, -30.0f};
inline constexpr glm::vec3 kSkardenStartPosition{0.0f, 0.0f, -36.0f};

// The walkable ground: x within +-kGroundHalfWidth, z from kGroundBack to kGroundFront.
inline constexpr float kGroundHalfWidth = 24.0f;
inline constexpr float kGroundBack = -64.0f;
inline constexpr float kGroundFront = 60.0f;

// The castle's place at the far end; nothing else stands between kCastleRoomFront and the end of
// the ground.
inline constexpr glm::vec3 kCastlePosition{0.0f, 0.0f, 52.0f};
inline constexpr float kCastleRoomFront = 44.0f;
// The castle's gate faces the field (-z) at kGateZ; its trigger, which units walk into to strike
// the gate, spans kGateTriggerDepth in front of it from the castle room's front. Once the castle
// falls, units walk on to kIndoorPoint inside it.
inline constexpr float kGateZ = 47.2f;
inline constexpr float kGateTriggerDepth = kGateZ - kCastleRoomFront;
inline constexpr glm::vec3 kIndoorPoint{0.0f, 0.0f, 57.0f};
// A row of breakable walls across the gap's width at kWallZ, in front of the castle room.
inline constexpr float kWallZ = 41.0f;

// Two rock walls narrow the field ahead of the castle room to a gap this wide, centred on x = 0.
inline constexpr float kChokeGap = 22.0f;
inline constexpr float kChokeZ = 36.0f;

// Physics layers: the enemy units' colliders, and the aim ground that the turret's aim ray lands
// on where no unit stands.
inline constexpr int kEnemyLayer = 8;
inline constexpr int kAimGroundLayer = 9;
// The aim ground's top, just below the units' feet (their triggers start at y = 0), so nothing
// that walks ever touches it.
inline constexpr float kAimGroundTop = -0.05f;

}  // namespace content::battlefield

namespace content {

// Into "GamePlay": the walkable ground with its navigation source, the path, the rock walls, the
// castle's place with the balloons' drop point above it, the two start markers, and the aim
// ground (a thin static box on kAimGroundLayer under the whole land).
void BuildBattlefield();
// Into "GameVisuals": the land around the field, drifting clouds, the castle's model and the castle
// camera.
void BuildBattleScenery();

}  // namespace content

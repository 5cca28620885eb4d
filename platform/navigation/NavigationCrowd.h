#pragma once
// The crowd's set-up, shared by the navigation service and its benchmark. Internal to
// platform/navigation.
#include <DetourCrowd.h>

#include "platform/navigation/NavMeshSettings.h"

namespace eng::nav {

constexpr unsigned char kSteering =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

// Sizes crowd for settings.maxAgents on mesh (which must outlive it) with the avoidance navigation
// uses; false when Detour cannot allocate it.
bool InitCrowd(dtCrowd& crowd, const NavMeshSettings& settings, dtNavMesh* mesh);
// An agent's crowd parameters: the settings' radius and height, its own speed (units per second)
// and acceleration (units per second squared), a negative one read as 0.
dtCrowdAgentParams AgentParams(const NavMeshSettings& settings, float speed, float acceleration);

}  // namespace eng::nav

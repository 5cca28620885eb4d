#pragma once
// The enemy unit templates, one per kind: "Enemy_<Kind>" (Enemy_Base, Enemy_Sword, ...).

namespace content {

// Registers Enemy_Base, Enemy_Sword, Enemy_Shield, Enemy_Armor, Enemy_Thief, Enemy_Giant,
// Enemy_Boss1, Enemy_Boss2 and Enemy_Baloon; registering again replaces them.
void RegisterEnemyTemplates();

}  // namespace content

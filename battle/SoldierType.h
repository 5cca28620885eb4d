#pragma once
// The kinds of defending soldier (stored as 32-bit integers in content).
enum class SoldierType : int { SwordMan = 0, SpearMan = 1, Archer = 2, Hero = 3 };

#pragma once
// The kind of a defence card. DamageBoost and SpeedBoost cards set the card weapons' multipliers
// through their BoostPower.
enum class BoosterType : int { Obstacle = 0, Trap = 1, DamageBoost = 2, SpeedBoost = 3 };

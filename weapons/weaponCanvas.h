#pragma once
// The weapon selection panel's switch that the bow turret reads before it charges its super
// arrow. The panel itself (its buttons, the chosen super arrow) comes with the weapon screens;
// until then the super weapon stays locked, as a fresh panel leaves it below level 40.
class weaponCanvas {
 public:
  weaponCanvas() = delete;

  // The super weapon is available. A world reset locks it again.
  static bool IsSuperWeaponUnlocked;
};

/*
 * Defines the super weapon's unlock flag and registers a hook that clears it.
 */
#include "weapons/weaponCanvas.h"

#include "platform/base/Reset.h"

bool weaponCanvas::IsSuperWeaponUnlocked = false;

namespace {
eng::ResetHook g_reset{[] { weaponCanvas::IsSuperWeaponUnlocked = false; }};
}  // namespace

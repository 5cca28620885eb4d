/*
 * Stores the screen-building hook and empties it on world reset.
 */
#include "core/ScreenHooks.h"

#include "platform/base/Reset.h"

std::function<void()> ScreenHooks::InstantiateAllScreens;

namespace {
eng::ResetHook g_reset{[] { ScreenHooks::InstantiateAllScreens = nullptr; }};
}  // namespace

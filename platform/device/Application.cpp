#include "platform/device/Application.h"

#include "platform/base/Reset.h"

namespace eng {

int Application::targetFrameRate = -1;

namespace {
// Defined beside the field, so whatever uses it also links its reset.
ResetHook g_reset{[] { Application::targetFrameRate = -1; }};
}  // namespace

}  // namespace eng

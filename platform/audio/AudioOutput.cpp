/*
 * Holds the installed output and the master mute as globals; the reset hook clears the mute and
 * leaves the output alone.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/base/Reset.h"

namespace eng {
namespace {

AudioOutput* g_output = nullptr;
bool g_muted = false;
ResetHook g_reset{[] { g_muted = false; }};

}  // namespace

void SetAudioOutput(AudioOutput* output) { g_output = output; }
AudioOutput* CurrentAudioOutput() { return g_output; }

void SetAudioMuted(bool muted) { g_muted = muted; }
bool AudioMuted() { return g_muted; }

}  // namespace eng

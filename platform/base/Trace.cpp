/*
 * Stamps each new record with its kind and the frame last given to SetFrame, and hands finished
 * records to the installed sink, held by a bare pointer.
 */
#include "platform/base/Trace.h"

#include "platform/base/Reset.h"

namespace eng::trace {
namespace {
Sink* g_sink = nullptr;
std::int64_t g_frame = 0;
}  // namespace

void SetSink(Sink* sink) { g_sink = sink; }
bool Enabled() { return g_sink != nullptr; }

Record Begin(std::string_view kind) {
  Record r;
  r["f"] = g_frame;
  r["k"] = kind;
  return r;
}

void Write(const Record& record) {
  if (g_sink) g_sink->Write(record);
}

void SetFrame(std::int64_t frame) { g_frame = frame; }
std::int64_t Frame() { return g_frame; }

}  // namespace eng::trace

#pragma once
// The trace: one JSON object per thing that happened, in order. Only the headless driver
// installs a sink; everything else asks Enabled() first so a run without a trace pays nothing.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::trace {

// Fields keep their insertion order: "f" and "k" come first, then the emitter's own.
using Record = nlohmann::ordered_json;

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(const Record& record) = 0;  // one record, in the order things happened
};

void SetSink(Sink* sink);  // not owned; must outlive tracing; nullptr turns tracing off
bool Enabled();            // a sink is set

// A record with "f" (the current frame) and "k" set; fill it, then Write it.
Record Begin(std::string_view kind);
void Write(const Record& record);  // to the sink; does nothing without one

// The frame number stamped on records; the frame loop advances it.
void SetFrame(std::int64_t frame);
std::int64_t Frame();  // 0 before the first frame

}  // namespace eng::trace

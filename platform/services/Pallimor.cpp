// The publisher stand-in's record of calls: kept for Calls() and traced.
#include <utility>
#include <vector>

#include "platform/base/Reset.h"
#include "platform/base/Trace.h"
#include "platform/services/Pallimor.h"
#include "platform/services/PallimorInternal.h"

namespace eng {
namespace {

using nlohmann::ordered_json;

// Built on first use, so code running during static initialisation in another source file still
// finds a constructed list.
std::vector<ordered_json>& CallLog() {
  static std::vector<ordered_json> calls;
  return calls;
}

ResetHook resetHook{[] { CallLog().clear(); }};

}  // namespace

namespace publisher_internal {

void RecordCall(std::string_view op, ordered_json args) {
  ordered_json call = ordered_json::object();
  call["op"] = op;
  // Copied, not moved, because the trace below still needs args.
  call["args"] = args;
  CallLog().push_back(std::move(call));
  // Tested only after the push, so Calls() fills up even with tracing off.
  if (!trace::Enabled()) return;
  auto r = trace::Begin("publisher");
  r["op"] = op;
  r["args"] = std::move(args);
  trace::Write(r);
}

}  // namespace publisher_internal

namespace publisher_detail {

void TraceQuery(std::string_view op, nlohmann::ordered_json args) {
  if (!trace::Enabled()) return;
  auto r = trace::Begin("publisher");
  r["op"] = op;
  r["args"] = std::move(args);
  trace::Write(r);
}

}  // namespace publisher_detail

// Refers to the live list: a later Record may reallocate it and a reset empties it, so don't hold
// references to its elements.
const std::vector<nlohmann::ordered_json>& Pallimor::Calls() { return CallLog(); }

void Pallimor::Record(std::string_view op, nlohmann::ordered_json args) {
  publisher_internal::RecordCall(op, std::move(args));
}

}  // namespace eng

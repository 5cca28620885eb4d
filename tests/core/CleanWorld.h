#pragma once
// Shared pieces of the core tests: a fixture that starts and ends every test in a clean world,
// and a trace sink that keeps the records written while it is installed.
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Trace.h"
#include "platform/engine/Engine.h"

class CleanWorld : public ::testing::Test {
 protected:
  void SetUp() override { eng::Engine::Reset(); }
  void TearDown() override { eng::Engine::Reset(); }
};

class TraceRecorder : public eng::trace::Sink {
 public:
  TraceRecorder() { eng::trace::SetSink(this); }
  ~TraceRecorder() override { eng::trace::SetSink(nullptr); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  void Write(const eng::trace::Record& record) override { records_.push_back(record); }

  std::vector<eng::trace::Record> OfKind(std::string_view kind) const {
    std::vector<eng::trace::Record> out;
    for (const auto& r : records_)
      if (r.value("k", "") == kind) out.push_back(r);
    return out;
  }

 private:
  std::vector<eng::trace::Record> records_;
};

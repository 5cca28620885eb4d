/*
 * Sends each log line to as many as three places: stderr through an spdlog logger, the live
 * captures, and the trace when a sink is set. Info, Warning and Error all go through Write. The
 * console and the capture list are function-local statics made on first use. The logger is
 * spdlog's single-threaded kind and the list has no lock, so calls must come from one thread.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <memory>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/base/Trace.h"

namespace eng::log {
namespace {

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::Info:
      return spdlog::level::info;
    case Level::Warning:
      return spdlog::level::warn;
    case Level::Error:
      return spdlog::level::err;
  }
  // A value outside the enum counts as an error, the one level that no console setting filters
  // out.
  return spdlog::level::err;
}

struct Console {
  std::shared_ptr<spdlog::logger> logger;
  bool enabled = true;
  Console() {
    // Also registers the logger under this name and throws if the name is taken, so it must run
    // once only; the static in TheConsole sees to that.
    logger = spdlog::stderr_color_st("castle");
    logger->set_pattern("[%l] %v");
    logger->set_level(spdlog::level::info);
  }
};

Console& TheConsole() {
  static Console console;
  return console;
}

std::vector<Capture*>& Captures() {
  static std::vector<Capture*> captures;
  return captures;
}

}  // namespace

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "error";
}

void SetConsoleLevel(Level level) { TheConsole().logger->set_level(ToSpd(level)); }
void SetConsoleEnabled(bool enabled) { TheConsole().enabled = enabled; }

void Write(Level level, std::string_view text) {
  // The text is passed as an argument, not as the format string, so braces in it print as they
  // stand.
  if (TheConsole().enabled) TheConsole().logger->log(ToSpd(level), "{}", text);
  for (Capture* c : Captures()) c->entries_.push_back({level, std::string(text)});
  if (trace::Enabled()) {
    auto r = trace::Begin("log");
    r["level"] = LevelName(level);
    r["text"] = text;
    trace::Write(r);
  }
}

void Info(std::string_view text) { Write(Level::Info, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

Capture::Capture() { Captures().push_back(this); }
// Erases by pointer, so captures may end in any order.
Capture::~Capture() { std::erase(Captures(), this); }

bool Capture::Contains(Level level, std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.level == level && e.text.find(fragment) != std::string::npos;
  });
}

int Capture::Count(Level level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

}  // namespace eng::log

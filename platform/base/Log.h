#pragma once
// The engine log: three levels, plain texts (no format of its own). Every line also goes to the
// trace, and a test can capture what was written.
#include <string>
#include <string_view>
#include <vector>

namespace eng::log {

enum class Level { Info, Warning, Error };

// Writes one line to stderr (unless below the console level or disabled), to every live Capture
// and, when tracing, to the trace as a "log" record. The text is copied.
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(Level level, std::string_view text);

std::string_view LevelName(Level level);  // "info", "warning", "error"

// Lines below this level are not printed to stderr (they are still traced and captured).
void SetConsoleLevel(Level level);
void SetConsoleEnabled(bool enabled);  // false: nothing is printed to stderr

struct Entry {
  Level level;
  std::string text;
};

// Collects every line written while it lives (nested captures each see every line).
class Capture {
 public:
  Capture();   // starts collecting; lines written before it are not seen
  ~Capture();  // stops collecting
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }  // in the order written
  // True when some line of that level contains `fragment`.
  bool Contains(Level level, std::string_view fragment) const;
  int Count(Level level) const;  // lines of that level
  void Clear() { entries_.clear(); }

 private:
  friend void Write(Level, std::string_view);
  std::vector<Entry> entries_;
};

}  // namespace eng::log

#pragma once
// The headless driver's scenario script: one command a line, '#' starts a comment, arguments
// separated by spaces, an argument holding spaces written in double quotes. The whole script is
// parsed before the first frame, so a bad line stops the run before anything happens.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class Op {
  Frames,
  Wait,
  Until,
  Tap,
  Press,
  Move,
  Release,
  Key,
  Clock,
  SetInt,
  SetText,
  Delete,
  Entry,
  Button,
  Dump,
  DumpUi,
  Shot,
  Quit
};

// What the driver accepts; anything outside is refused with exit 2 before a frame runs.
inline constexpr std::int64_t kMaxFrames = 60'000'000;  // frames N, --interstitial-frames N
inline constexpr double kMaxSeconds = 1'000'000.0;      // wait S, until's S, --max-seconds S
// One clock +S step, in seconds (about 317 years); the steps together must also keep the
// clock at or before 9999-12-31T23:59:59.9999999Z, which the driver checks against --clock.
inline constexpr double kMaxClockStepSeconds = 10'000'000'000.0;

struct Command {
  Op op;
  int line = 0;
  std::string text;  // the line as written, for messages
  std::vector<std::string> args;
  std::int64_t frames = 0;   // frames, wait, until's timeout
  double number = 0.0;       // press/move x
  double number2 = 0.0;      // press/move y
  std::int64_t integer = 0;  // set KEY INT, entry NAME VALUE, clock ticks (100 ns)
  bool hasValue = false;     // entry NAME VALUE
};

struct ParseError {
  int line = 0;
  std::string text;
  std::string reason;
};

struct Script {
  std::vector<Command> commands;
};

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into arguments, honouring double quotes; nullopt on an unclosed quote.
std::optional<std::vector<Token>> Tokenize(std::string_view line);

// Parses a whole script; the first bad line is returned as the error.
std::optional<Script> Parse(std::string_view source, ParseError& error);

// ceil(60 * seconds) frames, for "wait S" and timeouts; seconds in [0, kMaxSeconds].
std::int64_t SecondsToFrames(double seconds);

// A whole decimal number in [lo, hi], digits with an optional leading '-' only; else nullopt.
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t lo, std::int64_t hi);
// A finite decimal number in [lo, hi] ("0.5", "2", "1e3"; no "nan", "inf" or hex); else nullopt.
std::optional<double> ParseNumber(std::string_view text, double lo, double hi);
// A seed: digits only, 0 to 2^64 - 1; else nullopt.
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// The text with its control characters written as escapes (\t, \r, \n, \xHH), for messages
// that quote what a user wrote.
std::string Printable(std::string_view text);

}  // namespace app

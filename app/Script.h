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
  Quit
};

struct Command {
  Op op;
  int line = 0;
  std::string text;  // the line as written, for messages
  std::vector<std::string> args;
  std::int64_t frames = 0;   // frames, wait, until's timeout
  double number = 0.0;       // clock seconds, press/move x
  double number2 = 0.0;      // press/move y
  std::int64_t integer = 0;  // set KEY INT, entry NAME VALUE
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

// ceil(60 * seconds) frames, for "wait S" and timeouts.
std::int64_t SecondsToFrames(double seconds);

}  // namespace app

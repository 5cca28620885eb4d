/*
 * Turns script text into a list of checked commands, with no state kept between calls. Parse cuts
 * the source into lines, Tokenize splits each line into arguments, and the command's name picks
 * the branch that checks them and fills in a Command. The number helpers accept a text only if all
 * of it is consumed, so trailing junk is refused. The first bad line abandons the whole script.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace app {

// A value too large for 64 bits is refused through ec, and "12x" because parsing stops short of
// the end.
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t lo, std::int64_t hi) {
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || stop != end || v < lo || v > hi) return std::nullopt;
  return v;
}

// from_chars ignores the locale, so the decimal separator is a point on every machine.
std::optional<double> ParseNumber(std::string_view text, double lo, double hi) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, v);
  // The range test is written so that a NaN fails it too.
  if (text.empty() || ec != std::errc() || stop != end || !(v >= lo && v <= hi)) return std::nullopt;
  return v;
}

// Takes the full unsigned range, which ParseWhole cannot hold; 2^64 and above fail through ec.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no sign for an unsigned type, so "-1" is refused rather than wrapped.
  auto [stop, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return v;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Without the cast, bytes from 0x80 up could be negative and pass for control characters; as
    // it is, UTF-8 text goes through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f) {
      // An escape byte comes out as \x1b. Backslashes already in the text are not doubled, so the
      // result is for reading and cannot be reliably turned back.
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += ch;
    }
  }
  return out;
}

std::int64_t SecondsToFrames(double seconds) {
  // Written as a negation so that NaN gives 0 frames too, like zero and negative values.
  if (!(seconds > 0)) return 0;
  // A small tolerance so 0.1 * 60 is 6 frames, not 7; the cap keeps the conversion defined.
  return static_cast<std::int64_t>(std::ceil(std::min(seconds, kMaxSeconds) * 60.0 - 1e-9));
}

std::optional<std::vector<Token>> Tokenize(std::string_view line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // '#' opens a comment only where a new argument would start: "a#b" stays one argument, and a
    // '#' inside quotes is plain text.
    if (i >= line.size() || line[i] == '#') break;
    std::string token;
    const bool quoted = line[i] == '"';
    if (quoted) {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          token += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          token += c;
        }
      }
      if (!closed) return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
    }
    // An empty pair of quotes still yields an argument, an empty one. A closing quote ends the
    // argument even with no space after it, so "a"b gives two.
    out.push_back({std::move(token), quoted});
  }
  return out;
}

std::optional<Script> Parse(std::string_view source, ParseError& error) {
  Script script;
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= gives the text after the last newline its own pass, even when it is empty; a source
  // without a newline is one line. The last pass sets pos to size + 1, which ends the loop.
  while (pos <= source.size()) {
    std::size_t nl = source.find('\n', pos);
    std::string_view raw =
        source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
    ++lineNo;
    std::string text(raw);
    // Files with CRLF line ends parse alike, and the text quoted in errors carries no stray
    // carriage return.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    auto fail = [&](std::string reason) {
      error = {lineNo, text, std::move(reason)};
      return std::nullopt;
    };
    // A NUL is no text: a key or a value holding one would be cut short in the store.
    if (text.find('\0') != std::string::npos) return fail("the line holds a NUL byte");
    auto tokens = Tokenize(text);
    if (!tokens) return fail("unclosed double quote");
    // Blank and comment lines produce no command but have already been counted, so reported line
    // numbers match the file.
    if (tokens->empty()) continue;
    const std::string name = tokens->front().text;
    std::vector<std::string> args;
    // Only the text is copied here; whether an argument was quoted must be read from tokens, where
    // index 0 is the command's name.
    for (std::size_t t = 1; t < tokens->size(); ++t) args.push_back((*tokens)[t].text);
    // The line and arguments are copied, not moved, because fail and the checks below still use
    // them. Op::Quit is a placeholder that each accepted branch overwrites.
    Command c{Op::Quit, lineNo, text, args};
    auto want = [&](std::size_t lo, std::size_t hi) { return args.size() >= lo && args.size() <= hi; };

    if (name == "frames") {
      // The count is checked before args[0] is touched, so a command without arguments is refused
      // and not read out of bounds.
      auto n = want(1, 1) ? ParseWhole(args[0], 0, kMaxFrames) : std::nullopt;
      if (!n) return fail("frames takes a whole number of frames from 0 to 60000000");
      c.op = Op::Frames;
      c.frames = *n;
    } else if (name == "wait") {
      auto s = want(1, 1) ? ParseNumber(args[0], 0, kMaxSeconds) : std::nullopt;
      if (!s) return fail("wait takes a number of seconds from 0 to 1000000");
      c.op = Op::Wait;
      c.frames = SecondsToFrames(*s);
    } else if (name == "until") {
      if (!want(1, 2) || args[0].find('.') == std::string::npos)
        return fail("until takes HUB.EVENT [SECONDS]");
      // Without SECONDS the wait is bounded at 600 s, or 36,000 frames.
      double timeout = 600.0;
      if (args.size() == 2) {
        auto s = ParseNumber(args[1], 0, kMaxSeconds);
        if (!s) return fail("until's timeout must be a number of seconds from 0 to 1000000");
        timeout = *s;
      }
      c.op = Op::Until;
      c.frames = SecondsToFrames(timeout);
    } else if (name == "tap") {
      if (!want(1, 1)) return fail("tap takes a widget PATH");
      c.op = Op::Tap;
    } else if (name == "press" || name == "move") {
      auto x = want(2, 2) ? ParseNumber(args[0], 0, 1) : std::nullopt;
      auto y = want(2, 2) ? ParseNumber(args[1], 0, 1) : std::nullopt;
      if (!x || !y) return fail(name + " takes X Y in viewport fractions (0..1, y down)");
      c.op = name == "press" ? Op::Press : Op::Move;
      c.number = *x;
      c.number2 = *y;
    } else if (name == "release") {
      if (!want(0, 0)) return fail("release takes no arguments");
      c.op = Op::Release;
    } else if (name == "key") {
      if (!want(1, 1)) return fail("key takes a key NAME");
      c.op = Op::Key;
    } else if (name == "clock") {
      // "+" and then a number that is itself unsigned: "+-5" would move the clock back.
      const bool signedStep = want(1, 1) && args[0].size() > 1 && args[0][0] == '+' && args[0][1] != '-';
      auto s = signedStep ? ParseNumber(std::string_view(args[0]).substr(1), 0, kMaxClockStepSeconds)
                          : std::nullopt;
      if (!s) return fail("clock takes +SECONDS, from +0 to +10000000000");
      c.op = Op::Clock;
      // Seconds become ticks of 100 ns: +1.5 gives 15,000,000. The largest step gives 10^17, which
      // fits in 64 bits.
      c.integer = std::llround(*s * 1e7);
    } else if (name == "set") {
      if (!want(2, 2)) return fail("set takes KEY INT or KEY \"TEXT\"");
      // A quoted value is a text; a bare value must be a 32-bit integer.
      if ((*tokens)[2].quoted) {
        // The text itself stays in args[1]; no numeric field is filled.
        c.op = Op::SetText;
      } else {
        auto v = ParseWhole(args[1], INT32_MIN, INT32_MAX);
        if (!v) return fail("set's value must be a 32-bit integer or a quoted text");
        c.op = Op::SetInt;
        c.integer = *v;
      }
    } else if (name == "delete") {
      if (!want(1, 1)) return fail("delete takes KEY");
      c.op = Op::Delete;
    } else if (name == "entry") {
      if (!want(1, 2)) return fail("entry takes NAME [VALUE]");
      c.op = Op::Entry;
      if (args.size() == 2) {
        auto v = ParseWhole(args[1], INT32_MIN, INT32_MAX);
        if (!v) return fail("entry's value must be a 32-bit integer");
        c.integer = *v;
        // Tells "entry NAME 0" from "entry NAME", as integer is 0 in both.
        c.hasValue = true;
      }
    } else if (name == "button") {
      if (!want(1, 1)) return fail("button takes [GROUP/]LABEL");
      c.op = Op::Button;
    } else if (name == "dump") {
      if (!want(0, 1) || (args.size() == 1 && args[0] != "ui")) return fail("dump takes nothing or 'ui'");
      c.op = args.empty() ? Op::Dump : Op::DumpUi;
    } else if (name == "shot") {
      // A quoted empty argument passes the count, so the empty name is tested separately.
      if (!want(1, 1) || args[0].empty()) return fail("shot takes a FILE to write the picture to");
      c.op = Op::Shot;
    } else if (name == "quit") {
      // Parsing goes on past a quit, so a bad line after it still refuses the script.
      if (!want(0, 0)) return fail("quit takes no arguments");
      c.op = Op::Quit;
    } else {
      return fail("unknown command '" + name + "'");
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace app
